// @vitest-environment node
// The client of the team server over a scripted fetch: what each call sends,
// and how every kind of answer comes back to the caller.
import { describe, expect, it, vi } from 'vitest'
import { badAnswer, createRemoteService, REMOTE_OPERATIONS, remoteTokenKey, TIMED_OUT, UNREACHABLE } from './remote'
import { failure, memoryStorage, OPERATION_NAMES } from './testSupport'

const BASE = 'http://127.0.0.1:8470/'

interface Sent {
  url: string
  method: string
  headers: Record<string, string>
  body: unknown
}

/** A service whose fetch answers with `reply` and records what was sent. */
function scripted(reply: (sent: Sent) => Response | Promise<Response>) {
  const sent: Sent[] = []
  const storage = memoryStorage()
  const fetch = vi.fn(async (url: string | URL | Request, init?: RequestInit) => {
    const s = {
      url: String(url),
      method: init?.method ?? 'GET',
      headers: { ...(init?.headers as Record<string, string>) },
      body: JSON.parse(String(init?.body)),
    }
    sent.push(s)
    return reply(s)
  })
  const service = createRemoteService({ baseUrl: BASE, fetch, storage })
  return { service, sent, storage }
}

const json = (status: number, body: unknown) =>
  new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } })

describe('createRemoteService', () => {
  it('offers every operation of the local service', () => {
    expect([...REMOTE_OPERATIONS].sort()).toEqual(OPERATION_NAMES)
    const { service } = scripted(() => json(200, null))
    for (const name of OPERATION_NAMES) expect(typeof service[name], name).toBe('function')
  })

  it('posts the arguments as an array with the stored token, and answers the result', async () => {
    const { service, sent, storage } = scripted(() => json(200, { id: 's1', status: 'done' }))
    service.saveToken('tok-1')
    expect(storage.data.get(remoteTokenKey(BASE))).toBe('tok-1')
    expect(service.loadToken()).toBe('tok-1')
    expect(await service.updateStep('s1', { status: 'done', title: undefined })).toEqual({ id: 's1', status: 'done' })
    expect(sent).toEqual([
      {
        url: 'http://127.0.0.1:8470/api/v1/updateStep',
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: 'Bearer tok-1' },
        body: ['s1', { status: 'done' }],
      },
    ])
  })

  it('sends no token with login, and leaves an argument left out absent', async () => {
    const { service, sent } = scripted(() => json(200, []))
    service.saveToken('tok-1')
    await service.login({ username: 'a', password: 'b' }).catch(() => {})
    await service.listCompletedProjects()
    await service.listCompletedProjects('acme')
    expect(sent.map((s) => [s.url.replace(/.*\/api\/v1\//, ''), s.headers.Authorization, s.body])).toEqual([
      ['login', undefined, [{ username: 'a', password: 'b' }]],
      ['listCompletedProjects', 'Bearer tok-1', []],
      ['listCompletedProjects', 'Bearer tok-1', ['acme']],
    ])
  })

  it('keeps the token of each server apart, and apart from the local session', () => {
    const storage = memoryStorage()
    const a = createRemoteService({ baseUrl: 'http://a:1', fetch: vi.fn(), storage })
    const b = createRemoteService({ baseUrl: 'http://b:1/', fetch: vi.fn(), storage })
    a.saveToken('ta')
    expect([a.loadToken(), b.loadToken(), storage.getItem('quadrilo:token')]).toEqual(['ta', null, null])
    a.saveToken('')
    expect(storage.data.size).toBe(0)
  })

  it.each([
    ['an error answer', () => json(404, { error: 'Projeto não encontrado' }), 'Projeto não encontrado'],
    ['a 2xx answer that is not JSON', () => new Response('<html>', { status: 200 }), badAnswer(200)],
    ['an error answer that is not JSON', () => new Response('Bad Gateway', { status: 502 }), badAnswer(502)],
    ['an error answer without a message', () => json(500, { oops: 1 }), badAnswer(500)],
    [
      'a network failure',
      () => {
        throw new TypeError('fetch failed')
      },
      UNREACHABLE,
    ],
    [
      'a request that takes too long',
      () => {
        throw new DOMException('The operation timed out.', 'TimeoutError')
      },
      TIMED_OUT,
    ],
    [
      'an answer cut off by the time limit',
      () =>
        new Response(
          new ReadableStream({ start: (c) => c.error(new DOMException('The operation timed out.', 'TimeoutError')) }),
          { status: 200 },
        ),
      TIMED_OUT,
    ],
  ])('turns %s into an error with one message', async (_what, reply, message) => {
    const { service } = scripted(reply)
    expect(await failure(service.getProject('p'))).toBe(message)
  })

  it.each([
    [401, 'Não autenticado', true],
    [403, 'Apenas administradores', true],
    [403, 'Apenas admin pode alterar título, peso, descrição ou datas', false],
    [429, 'Usuário ou senha inválidos', false],
  ])('tells the access listeners of a %i "%s": %s', async (status, message, told) => {
    const { service } = scripted(() => json(status, { error: message }))
    const heard: string[] = []
    const stop = service.onAccessRefused((m) => heard.push(m))
    expect(await failure(service.listUsers())).toBe(message)
    stop()
    await failure(service.listUsers())
    expect(heard).toEqual(told ? [message] : [])
  })

  it('logout ends the session and forgets the token, also when the server had already ended it', async () => {
    for (const answer of [json(200, null), json(401, { error: 'Não autenticado' })]) {
      const { service, sent } = scripted(() => answer)
      const heard: string[] = []
      service.onAccessRefused((m) => heard.push(m))
      service.saveToken('tok-1')
      expect(await service.logout()).toBeNull()
      expect([sent[0].url.endsWith('/api/v1/logout'), sent[0].headers.Authorization, sent[0].body]).toEqual([
        true,
        'Bearer tok-1',
        [],
      ])
      expect([service.loadToken(), heard]).toEqual([null, []])
    }
  })

  it('is settled only once every call, answered or refused, has its answer', async () => {
    const replies: ((r: Response) => void)[] = []
    const { service } = scripted(() => new Promise<Response>((resolve) => replies.push(resolve)))
    const calls = [service.updateStep('s1', { status: 'done' }), failure(service.removeStep('s2'))]
    let settled = false
    void service.whenSettled().then(() => (settled = true))
    await vi.waitFor(() => expect(replies).toHaveLength(2))
    replies[0](json(200, { id: 's1' }))
    await calls[0]
    await new Promise((r) => setTimeout(r, 5))
    expect(settled).toBe(false)
    replies[1](json(404, { error: 'Passo não encontrado' }))
    expect(await calls[1]).toBe('Passo não encontrado')
    await vi.waitFor(() => expect(settled).toBe(true))
  })

  it('has no document of its own to watch', () => {
    const { service } = scripted(() => json(200, null))
    expect([service.changedElsewhere(), service.storageUse()]).toEqual([false, null])
    expect(typeof service.onChangedElsewhere(() => {})).toBe('function')
    expect(typeof service.onStorageUse(() => {})).toBe('function')
  })
})
