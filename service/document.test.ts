// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest'
import { NO_ROOM } from './capacity'
import { SEED_ADMIN_ID } from './document'
import { verifyPassword } from './passwords'
import { ADMIN_PASSWORD, DOC, makeService, memoryStorage, signInAdmin, storedDoc } from './testSupport'
import type { DataService } from './types'

afterEach(() => vi.restoreAllMocks())

describe('loading the document', () => {
  it('an empty storage seeds the administrator, who signs in, and nothing is written', async () => {
    const { service, storage } = makeService()
    await signInAdmin(service)
    const users = await service.listUsers()
    expect(users).toEqual([{ id: SEED_ADMIN_ID, username: 'admin', role: 'admin', created_at: expect.any(String) }])
    expect(storage.data.has(DOC)).toBe(false)
  })

  it('the seeded administrator gets a new created_at at each load until the first save', async () => {
    let t = Date.UTC(2026, 0, 1)
    const { service } = makeService({ now: () => new Date((t += 1000)) })
    await signInAdmin(service)
    const a = (await service.me()).created_at
    const b = (await service.me()).created_at
    expect(a).not.toBe(b)
    await service.createClient({ name: 'X' })
    expect((await service.me()).created_at).toBe((await service.me()).created_at)
  })

  it('a users list that is empty gets the administrator; missing lists read as empty', async () => {
    const { service, storage } = makeService({}, memoryStorage({ [DOC]: '{"users":[]}' }))
    await signInAdmin(service)
    expect(await service.listProjects()).toEqual([])
    await service.createClient({ name: 'ACME' })
    const doc = storedDoc(storage)
    expect(Object.keys(doc)).toEqual(['users', 'clients', 'templates', 'projects'])
    expect(doc.users.map((u: any) => u.id)).toEqual([SEED_ADMIN_ID])
    expect(await verifyPassword(ADMIN_PASSWORD, doc.users[0].password_hash)).toBe(true)
  })

  it('an extra top-level key is dropped at the next save, an extra record field survives', async () => {
    const seed = makeService()
    await signInAdmin(seed.service)
    await seed.service.createClient({ name: 'ACME' })
    const doc = storedDoc(seed.storage)
    doc.extra = { keep: false }
    doc.clients[0].phone = '555'
    const text = JSON.stringify(doc)
    const { service, storage } = makeService(
      {},
      memoryStorage({ ...Object.fromEntries(seed.storage.data), [DOC]: text }),
    )
    await service.listClients()
    expect(storage.data.get(DOC)).toBe(text)
    await service.createClient({ name: 'Beta' })
    const after = storedDoc(storage)
    expect(after.extra).toBeUndefined()
    expect(after.clients[0].phone).toBe('555')
  })

  it('clear-text passwords become hashes at once and still sign in', async () => {
    const legacy = {
      users: [
        { id: 'u1', username: 'ana', password: 'senha-antiga', role: 'admin', created_at: '2025-01-01T00:00:00.000Z' },
        {
          id: 'u2',
          username: 'bia',
          password: 'stale',
          password_hash: 'pbkdf2-sha256$1$AA==$AA==',
          role: 'user',
          created_at: '2025-01-01T00:00:00.000Z',
        },
      ],
    }
    const { service, storage } = makeService({}, memoryStorage({ [DOC]: JSON.stringify(legacy) }))
    const r = await service.login({ username: 'ana', password: 'senha-antiga' })
    expect(r.user.username).toBe('ana')
    const text = storage.data.get(DOC)!
    expect(text).not.toContain('senha-antiga')
    expect(text).not.toContain('stale')
    const [ana, bia] = storedDoc(storage).users
    expect(Object.keys(ana)).toEqual(['id', 'username', 'role', 'created_at', 'password_hash'])
    expect(bia.password_hash).toBe('pbkdf2-sha256$1$AA==$AA==')
  })

  it('writes compact JSON with new records in table order', async () => {
    const { service, storage } = makeService()
    await signInAdmin(service)
    await service.createProject({ name: 'P', steps: [{ title: 'a' }] })
    const text = storage.data.get(DOC)!
    expect(text).toBe(JSON.stringify(JSON.parse(text)))
    const p = storedDoc(storage).projects[0]
    expect(Object.keys(p)).toEqual([
      'id',
      'name',
      'description',
      'nota_fiscal',
      'client_id',
      'template_id',
      'created_at',
      'steps',
    ])
    expect(Object.keys(p.steps[0])).toEqual([
      'id',
      'project_id',
      'title',
      'description',
      'weight',
      'status',
      'position',
      'start_date',
      'end_date',
    ])
  })

  it('sees a change made to storage from outside between operations', async () => {
    const { service, storage } = makeService()
    await signInAdmin(service)
    await service.createClient({ name: 'ACME' })
    const doc = storedDoc(storage)
    doc.clients[0].name = 'Edited'
    storage.data.set(DOC, JSON.stringify(doc))
    expect((await service.listClients())[0].name).toBe('Edited')
  })
})

describe('a failed write', () => {
  it.each([
    ['the quota, with a message saying so', new DOMException('quota exceeded', 'QuotaExceededError'), NO_ROOM],
    ['any other storage error, as it is', new Error('disk unavailable'), 'disk unavailable'],
  ])('rejects on %s, and changes nothing', async (_name, refusal, message) => {
    const { service, storage } = makeService()
    await signInAdmin(service)
    await service.createClient({ name: 'ACME' })
    const before = new Map(storage.data)
    storage.failWrites = refusal
    await expect(service.createClient({ name: 'Beta' })).rejects.toThrow(message)
    storage.failWrites = null
    expect(storage.data).toEqual(before)
    expect((await service.listClients()).map((c) => c.name)).toEqual(['ACME'])
  })
})

describe('values handed over in another form than text', () => {
  // What an operation answers must not depend on whether the document was
  // kept from the last save or read afresh from storage.
  type Reader = (s: DataService) => Promise<unknown>
  const date = () => new Date(Date.UTC(2026, 0, 2))
  it.each<[string, (s: DataService) => Promise<Reader>]>([
    [
      'a draft date given as a Date',
      async (s) => {
        const p = await s.createProject({ name: 'P', steps: [{ title: 'a', start_date: date() as never }] })
        return (r) => r.getProject(p.id)
      },
    ],
    [
      'a date set as a Date that the caller changes afterwards',
      async (s) => {
        const p = await s.createProject({ name: 'P', steps: [{ title: 'a' }] })
        const d = date()
        await s.updateStep(p.steps[0].id, { end_date: d as never })
        d.setUTCFullYear(2030)
        return (r) => r.getProject(p.id)
      },
    ],
    [
      'a status given as a String object',
      async (s) => {
        const p = await s.createProject({ name: 'P', steps: [{ title: 'a' }] })
        await s.updateStep(p.steps[0].id, { status: new String('done') as never })
        return async (r) => [(await r.listProjects()).length, (await r.listCompletedProjects()).length]
      },
    ],
    [
      'a client id that is not a number',
      async (s) => {
        const p = await s.createProject({ name: 'P', client_id: Number.NaN as never, steps: [] })
        return (r) => r.getProject(p.id)
      },
    ],
    [
      'a role given as a String object',
      async (s) => {
        const u = await s.createUser({ username: 'maria', password: 'senha-longa-1', role: 'admin' })
        await s.updateUserRole(u.id, new String('user') as never)
        return async (r) => (await r.listUsers()).map((x) => typeof x.role)
      },
    ],
  ])('%s reads back as the stored text holds it', async (_name, act) => {
    const { service, storage } = makeService()
    await signInAdmin(service)
    const read = await act(service)
    const fresh = makeService({}, memoryStorage(Object.fromEntries(storage.data))).service
    expect(await read(service)).toEqual(await read(fresh))
  })
})
