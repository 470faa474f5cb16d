// The server's HTTP surface beyond what the client sends: a table of bad
// requests, arguments of the wrong type answered as the local service answers
// them, the origins allowed to call it, and its health.
import { readFileSync } from 'node:fs'
import { beforeAll, describe, expect, it } from 'vitest'
import { createRemoteService } from '../../service/remote'
import { makeService, memoryStorage, signInAdmin } from '../../service/testSupport'
import type { DataService } from '../../service/types'
import { resetDatabase } from './database'
import { testEnv } from './env'
import { post, request } from './http'

const MiB = 1024 * 1024
let base: string
let token: string

beforeAll(async () => {
  base = testEnv.server()
  await resetDatabase(testEnv.databaseUrl(), testEnv.adminPassword())
  token = (await post(base, 'login', [{ username: 'admin', password: testEnv.adminPassword() }])).body.token
})

describe('a bad request gets its status and a message', () => {
  it.each([
    ['malformed JSON', 'listProjects', '[{"name":', 'admin', 400],
    ['an empty body', 'listProjects', '', 'admin', 400],
    ['an object in place of the arguments array', 'listProjects', '{"0":1}', 'admin', 400],
    ['a text in place of the arguments array', 'getProject', '"id"', 'admin', 400],
    ['an unknown operation', 'dropEverything', '[]', 'admin', 400],
    ['an operation name of the object prototype', 'constructor', '[]', 'admin', 400],
    ['a text too long for any field', 'createClient', JSON.stringify([{ name: 'x'.repeat(300_000) }]), 'admin', 400],
    ['a body over 1 MiB', 'createClient', JSON.stringify([{ name: 'x'.repeat(MiB + 10) }]), 'admin', 413],
    ['no token', 'listProjects', '[]', 'none', 401],
    ['a token never issued', 'listProjects', '[]', 'forged', 401],
  ])('%s', async (_what, operation, body, who, status) => {
    const t = who === 'admin' ? token : who === 'forged' ? 'x'.repeat(43) : undefined
    const r = await post(base, operation, body, t)
    expect([r.status, typeof r.body?.error], r.text.slice(0, 200)).toEqual([status, 'string'])
    if (status === 401) expect(r.body.error).toBe('Não autenticado')
  })

  it('refuses a malformed Authorization header as no session', async () => {
    for (const authorization of ['Basic YWRtaW46a2l3aXE=', 'Bearer', `bearer  ${token} x`]) {
      const r = await request(base, '/api/v1/me', { body: '[]', headers: { Authorization: authorization } })
      expect([r.status, r.body?.error], authorization).toEqual([401, 'Não autenticado'])
    }
  })

  it('answers the next request on the same footing after a refused one', async () => {
    await post(base, 'listProjects', '[{', token)
    const r = await post(base, 'me', [], token)
    expect([r.status, r.body?.username]).toEqual([200, 'admin'])
  })
})

// Arguments of the wrong type or shape. Where the local service reads them
// as the page never sends them (a number for a name, a text for a list), the
// server refuses them as malformed: 400 with a message naming the field. Every
// other case is answered as the local service answers the same call, failure
// message for failure message. The placeholders name a project and a step
// that both data sets hold.
describe('arguments of the wrong type', () => {
  let local: DataService
  let names: { local: Record<string, string>; server: Record<string, string> }

  beforeAll(async () => {
    local = makeService().service
    await signInAdmin(local)
    const remote = createRemoteService({ baseUrl: base, storage: memoryStorage() })
    remote.saveToken(token)
    const seed = async (svc: DataService) => {
      const p = await svc.createProject({ name: 'P', steps: [{ title: 'a' }] })
      return { '{project}': p.id, '{step}': p.steps[0].id }
    }
    names = { local: await seed(local), server: await seed(remote) }
  })

  const fill = (args: unknown[], ids: Record<string, string>) =>
    JSON.parse(JSON.stringify(args).replace(/\{(project|step)\}/g, (k) => ids[k]))

  it.each<[string, unknown[], 'as local' | RegExp]>([
    ['getProject', [42], 'as local'],
    ['getProject', [null], 'as local'],
    ['getProject', [], 'as local'],
    ['getProject', [['{project}']], 'as local'],
    ['createProject', ['P'], 'as local'],
    ['createProject', [{ name: 7, steps: [] }], /^name /],
    ['createProject', [{ name: 'P', steps: 'none' }], /^steps /],
    ['createProject', [{ name: 'P', steps: [{ title: 5 }] }], /^title /],
    ['updateStep', ['{step}', { weight: 'heavy' }], 'as local'],
    ['updateStep', ['{step}', { status: 'feito' }], 'as local'],
    ['updateStep', ['{step}', { weight: 2.6 }], 'as local'],
    ['updateStep', ['{step}', null], 'as local'],
    ['reorderSteps', ['{project}', 'not a list'], 'as local'],
    ['reorderSteps', ['{project}', [1, null, '{step}']], 'as local'],
    ['listCompletedProjects', [5], /^search /],
    ['createUser', [{ username: ['abc'], password: 12345678, role: 'user' }], /^username /],
    ['createUser', [{ username: 'ana', password: 'senha-longa', role: 'root' }], 'as local'],
    ['createClient', [{ name: 'C', doc: 123 }], /^doc /],
    ['createClient', [{ name: '   ' }], 'as local'],
  ])('%s %j', async (operation, args, want) => {
    const r = await post(base, operation, fill(args, names.server), token)
    const got = r.status === 200 ? 'ok' : r.body?.error
    if (want instanceof RegExp) {
      expect([r.status, got], r.text.slice(0, 200)).toEqual([400, expect.stringMatching(want)])
      return
    }
    const local_ = await (local as any)[operation](...fill(args, names.local)).then(
      () => 'ok',
      (e: Error) => e.message,
    )
    expect(got, r.text.slice(0, 200)).toBe(local_)
    if (got !== 'ok') expect([400, 404, 409]).toContain(r.status)
  })
})

describe('cross-origin requests', () => {
  const preflight = (origin: string) =>
    request(base, '/api/v1/listProjects', {
      method: 'OPTIONS',
      headers: {
        Origin: origin,
        'Access-Control-Request-Method': 'POST',
        'Access-Control-Request-Headers': 'authorization,content-type',
      },
    })

  it.each(['obrivo://localhost', 'extra'])('%s may call, after a preflight', async (which) => {
    const origin = which === 'extra' ? testEnv.extraOrigin() : which
    const p = await preflight(origin)
    expect(p.status, p.text).toBeGreaterThanOrEqual(200)
    expect(p.status).toBeLessThan(300)
    expect(p.headers.get('access-control-allow-origin')).toBe(origin)
    expect(p.headers.get('access-control-allow-methods')).toMatch(/\bPOST\b/)
    const allowed = (p.headers.get('access-control-allow-headers') ?? '').toLowerCase()
    expect(allowed).toContain('authorization')
    expect(allowed).toContain('content-type')

    const r = await request(base, '/api/v1/me', { body: '[]', token, headers: { Origin: origin } })
    expect([r.status, r.headers.get('access-control-allow-origin')]).toEqual([200, origin])
    expect(r.headers.get('vary') ?? '').toMatch(/origin/i)
  })

  it.each(['https://evil.example', 'null', 'obrivo://localhost.evil.example', 'http://127.0.0.1'])(
    '%s is refused',
    async (origin) => {
      const p = await preflight(origin)
      expect(p.headers.get('access-control-allow-origin')).toBeNull()
      expect(p.status).toBeGreaterThanOrEqual(400)
      const r = await request(base, '/api/v1/me', { body: '[]', token, headers: { Origin: origin } })
      expect(r.headers.get('access-control-allow-origin')).toBeNull()
      expect(r.status).toBe(403)
    },
  )

  it('a call without an origin (not from a page) is served without CORS headers', async () => {
    const r = await post(base, 'me', [], token)
    expect([r.status, r.headers.get('access-control-allow-origin')]).toEqual([200, null])
  })
})

describe('health', () => {
  it('names the program, its version and the API level', async () => {
    const { version } = JSON.parse(readFileSync('package.json', 'utf8'))
    const r = await request(base, '/api/v1/health')
    expect([r.status, r.body]).toEqual([200, { name: 'obrivo-server', version, api: 1 }])
  })
})
