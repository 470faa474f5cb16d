// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest'
import { memoryCrossPageGuard, type CrossPageGuard } from './crossPage'
import { createSerialQueue } from './serialQueue'
import type { MockDb } from './types'
import { adminAndUser, DOC, failure, makeService, signInAdmin } from './testSupport'

afterEach(() => vi.useRealTimers())

describe('serial queue', () => {
  it('runs tasks one at a time in order, past failures', async () => {
    const queue = createSerialQueue()
    const log: string[] = []
    const task =
      (name: string, fail = false) =>
      async () => {
        log.push(`start ${name}`)
        await new Promise((r) => setTimeout(r, 5))
        log.push(`end ${name}`)
        if (fail) throw new Error(name)
        return name
      }
    const results = await Promise.allSettled([queue(task('a')), queue(task('b', true)), queue(task('c'))])
    expect(log).toEqual(['start a', 'end a', 'start b', 'end b', 'start c', 'end c'])
    expect(results.map((r) => r.status)).toEqual(['fulfilled', 'rejected', 'fulfilled'])
  })
})

describe('delivery', () => {
  it('a success arrives 80 ms after its write, a failure at once', async () => {
    const { service, storage } = makeService({ latencyMs: 80 })
    await signInAdmin(service)
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    // Web Crypto works outside the timers: let real time pass until the condition holds.
    const until = async (cond: () => boolean) => {
      for (let i = 0; i < 10000 && !cond(); i++) await new Promise((r) => setImmediate(r))
    }
    let done = false
    const created = service.createClient({ name: 'ACME' }).then(() => (done = true))
    await until(() => storage.data.get(DOC)?.includes('ACME') ?? false)
    expect(storage.data.get(DOC)).toContain('ACME')
    await vi.advanceTimersByTimeAsync(79)
    expect(done).toBe(false)
    await vi.advanceTimersByTimeAsync(1)
    await until(() => done)
    expect(done).toBe(true)
    await created

    let message = ''
    service.getProject('nope').catch((e: Error) => (message = e.message))
    await until(() => message !== '')
    expect(message).toBe('Projeto não encontrado')
  })

  it('results arrive in start order, and a failure may overtake earlier successes', async () => {
    const { service } = makeService({ latencyMs: 30 })
    await signInAdmin(service)
    const order: string[] = []
    const track = (name: string, p: Promise<unknown>) =>
      p.then(
        () => order.push(name),
        () => order.push(`${name} failed`),
      )
    await Promise.all([
      track('create', service.createProject({ name: 'P', steps: [] })),
      track('list', service.listProjects()),
      track('bad', service.getProject('nope')),
      track('clients', service.listClients()),
    ])
    expect(order).toEqual(['bad failed', 'create', 'list', 'clients'])
  })
})

describe('operations never interleave', () => {
  it('later operations see every earlier change, also while a password is hashed', async () => {
    const { service, storage } = await adminAndUser({ hashIterations: 20000 })
    const [u1, u2, users] = await Promise.all([
      service.createUser({ username: 'joao', password: 'senha-longa-1', role: 'user' }),
      service.createUser({ username: 'jose', password: 'senha-longa-2', role: 'user' }),
      service.listUsers(),
      service.createClient({ name: 'ACME' }),
    ])
    expect(users.map((u) => u.username)).toEqual(['admin', 'joao', 'jose', 'maria'])
    expect(u1.id).not.toBe(u2.id)
    const doc = JSON.parse(storage.data.get(DOC)!)
    expect(doc.users).toHaveLength(4)
    expect(doc.clients).toHaveLength(1)
  })

  it('a step status change and a reorder started together both land, in order', async () => {
    const { service, storage } = await adminAndUser()
    const p = await service.createProject({ name: 'P', steps: [{ title: 'a' }, { title: 'b' }, { title: 'c' }] })
    const [a, b, c] = p.steps
    const writes = storage.writes
    await Promise.all([service.updateStep(a.id, { status: 'done' }), service.reorderSteps(p.id, [b.id, c.id, a.id])])
    expect(storage.writes - writes).toBe(2)
    const after = await service.getProject(p.id)
    expect(after.steps.map((s) => [s.title, s.status, s.position])).toEqual([
      ['b', 'todo', 0],
      ['c', 'todo', 1],
      ['a', 'done', 2],
    ])
  })
})

describe('writes', () => {
  it.each([
    [
      'reading operations never write',
      async (s: Awaited<ReturnType<typeof adminAndUser>>['service']) => {
        await s.listProjects()
        await s.listUsers()
        await s.me()
      },
      0,
    ],
    [
      'a changing operation writes once, also when the change is empty',
      async (s: Awaited<ReturnType<typeof adminAndUser>>['service']) => {
        await s.removeProject('nope')
      },
      1,
    ],
    [
      'a failing operation writes nothing',
      async (s: Awaited<ReturnType<typeof adminAndUser>>['service']) => {
        expect(await failure(s.createProject({ name: ' ', steps: [] }))).toBe('name is required')
      },
      0,
    ],
  ])('%s', async (_name, run, expected) => {
    const { service, storage } = await adminAndUser()
    const before = storage.writes
    await run(service)
    expect(storage.writes - before).toBe(expected)
  })
})

describe('when every operation called has been answered', () => {
  // The first save waits for the cross-page lock and its count, which in the
  // web view can take longer than the 50 changes themselves.
  function slowGuard(): CrossPageGuard {
    const guard = memoryCrossPageGuard()
    return { ...guard, version: async () => (await new Promise((r) => setTimeout(r, 30)), guard.version()) }
  }

  it('waits for a burst, past a failure, and for the operation an answer starts', async () => {
    const { service, storage } = makeService({ latencyMs: 20, crossPage: slowGuard() })
    await signInAdmin(service)
    const titles = Array.from({ length: 50 }, (_, i) => ({ title: `etapa ${i}` }))
    const p = await service.createProject({ name: 'P', steps: titles })
    const ids = p.steps.map((s) => s.id)
    const answered: string[] = []
    for (const id of ids) void service.updateStep(id, { status: 'done' }).then(() => answered.push(id))
    void service.updateStep('nope', { status: 'done' }).catch(() => answered.push('refused'))
    // A Kanban drop stores the order once the status is answered.
    const reversed = [...ids].reverse()
    void service.updateStep(ids[0], { status: 'doing' }).then(() => service.reorderSteps(p.id, reversed))

    await service.whenSettled()
    expect(answered).toHaveLength(51)
    const stored = (JSON.parse(storage.data.get(DOC)!) as MockDb).projects[0].steps
    expect(stored.filter((s) => s.status === 'done')).toHaveLength(49)
    expect(stored.find((s) => s.id === ids[0])).toMatchObject({ status: 'doing', position: 49 })
  })

  it('resolves with nothing on its way, and again after more operations', async () => {
    const { service } = makeService({ latencyMs: 20 })
    await service.whenSettled()
    let listed = false
    void service.listClients().catch(() => (listed = true))
    await service.whenSettled()
    expect(listed).toBe(true)
  })
})
