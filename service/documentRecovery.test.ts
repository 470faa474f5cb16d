// @vitest-environment node
// A stored text that cannot be taken whole: it reads as far as it can, it is
// copied aside before the first save replaces it, no copy replaces another,
// and somebody can always sign in and administer.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { NO_ROOM_FOR_COPY, SEED_ADMIN_ID, UNREADABLE_PREFIX } from './document'
import { hashPassword } from './passwords'
import {
  ADMIN_PASSWORD,
  DOC,
  failure,
  FAST_HASH,
  makeService,
  memoryStorage,
  signInAdmin,
  storedChars,
  storedDoc,
  type MemoryStorage,
} from './testSupport'

let warn: ReturnType<typeof vi.spyOn>
beforeEach(() => {
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
})
afterEach(() => vi.restoreAllMocks())

/** The copies kept aside, by key. */
function copies(storage: MemoryStorage): Map<string, string> {
  return new Map([...storage.data].filter(([k]) => k.startsWith(`${UNREADABLE_PREFIX}:`)))
}

const at = (iso: string) => () => new Date(iso)

describe('an unreadable stored text', () => {
  it.each([
    ['not JSON', '{"users": [oops'],
    ['JSON that is not an object', '[1,2,3]'],
    ['a list that is not a list', '{"users":[],"projects":"lost"}'],
  ])('(%s) reads as fresh and is kept aside before the first save replaces it', async (_name, text) => {
    const { service, storage } = makeService({ now: at('2026-03-04T05:06:07.089Z') }, memoryStorage({ [DOC]: text }))
    await signInAdmin(service)
    expect(await service.listProjects()).toEqual([])
    expect(storage.data.get(DOC)).toBe(text)
    expect(warn).not.toHaveBeenCalled()
    await service.createClient({ name: 'ACME' })
    expect(copies(storage)).toEqual(new Map([[`${UNREADABLE_PREFIX}:2026-03-04T05:06:07.089Z`, text]]))
    expect(storedDoc(storage).clients).toHaveLength(1)
    expect(warn).toHaveBeenCalledTimes(1)
    await service.createClient({ name: 'Beta' })
    expect(warn).toHaveBeenCalledTimes(1)
  })

  it('a second unreadable text gets a copy of its own; an earlier copy, even at the same instant, stays', async () => {
    const older = `${UNREADABLE_PREFIX}` // where copies of earlier releases went
    const storage = memoryStorage({ [DOC]: 'primeiro', [older]: 'antigo' })
    const { service } = makeService({ now: at('2026-03-04T05:06:07.089Z') }, storage)
    await signInAdmin(service)
    await service.createClient({ name: 'ACME' })
    storage.data.set(DOC, 'segundo')
    await service.createClient({ name: 'Beta' })
    storage.data.set(DOC, '{"users":"terceiro"}')
    await service.createClient({ name: 'Gama' })
    expect([...copies(storage)]).toEqual([
      [`${UNREADABLE_PREFIX}:2026-03-04T05:06:07.089Z`, 'primeiro'],
      [`${UNREADABLE_PREFIX}:2026-03-04T05:06:07.089Z:2`, 'segundo'],
      [`${UNREADABLE_PREFIX}:2026-03-04T05:06:07.089Z:3`, '{"users":"terceiro"}'],
    ])
    expect(storage.data.get(older)).toBe('antigo')
  })
})

describe('an unreadable text at the storage quota', () => {
  const QUOTA = 20_000

  async function nearlyFull(share: number) {
    const text = `{"users":[${'x'.repeat(Math.round(QUOTA * share))}`
    const storage = memoryStorage({ [DOC]: text }, QUOTA)
    const { service } = makeService({}, storage)
    await signInAdmin(service)
    return { service, storage, text }
  }

  it('fails a save with a message saying what is kept when copy and new document do not fit together', async () => {
    const { service, storage, text } = await nearlyFull(0.6)
    const before = new Map(storage.data)
    const message = await failure(service.createClient({ name: 'ACME' }))
    expect(message).toBe(NO_ROOM_FOR_COPY)
    expect(message).toMatch(/^Não foi possível salvar: .*Nada foi alterado; os dados ilegíveis continuam guardados/)
    expect(storage.data).toEqual(before)
    expect(storage.data.get(DOC)).toBe(text)
    // Reading still works, and so does the next attempt once there is room.
    expect(await service.listClients()).toEqual([])
    storage.quota = 2 * QUOTA
    await service.createClient({ name: 'ACME' })
    expect([...copies(storage).values()]).toEqual([text])
    expect(storedChars(storage.data)).toBeLessThanOrEqual(storage.quota)
  })

  it('keeps the copy when both fit, and later saves no longer need room for it twice', async () => {
    const { service, storage, text } = await nearlyFull(0.45)
    await service.createClient({ name: 'ACME' })
    for (let i = 0; i < 20; i++) await service.createClient({ name: `Cliente ${i}` })
    expect([...copies(storage).values()]).toEqual([text])
    expect(await service.listClients()).toHaveLength(21)
  })

  it('a failing write of the document itself takes the new copy away again', async () => {
    const storage = memoryStorage({ [DOC]: 'nope' })
    const { service } = makeService({}, storage)
    await signInAdmin(service)
    const before = new Map(storage.data)
    const set = storage.setItem
    storage.setItem = (k, v) => {
      if (k === DOC) throw new Error('full')
      set(k, v)
    }
    expect(await failure(service.createClient({ name: 'X' }))).toBe(NO_ROOM_FOR_COPY)
    expect(storage.data).toEqual(before)
  })
})

describe('user records nobody can sign in to', () => {
  const hash = () => hashPassword('senha-longa-1', FAST_HASH)
  const valid = async (id: string, role: string) => ({
    id,
    username: `u-${id}`,
    password_hash: await hash(),
    role,
    created_at: '2025-01-01T00:00:00.000Z',
  })

  it.each([
    ['an empty record', {}],
    ['no id', { username: 'ana', password_hash: 'pbkdf2-sha256$1$AA==$AA==', role: 'admin' }],
    ['no user name', { id: 'u9', password_hash: 'pbkdf2-sha256$1$AA==$AA==', role: 'admin' }],
    ['no password hash', { id: 'u9', username: 'ana', role: 'admin' }],
    [
      'a user name that is not a text',
      { id: 'u9', username: 7, password_hash: 'pbkdf2-sha256$1$AA==$AA==', role: 'admin' },
    ],
  ])('(%s) are dropped, kept aside, and the seeded administrator gets in', async (_name, record) => {
    const common = await valid('u1', 'user')
    const text = JSON.stringify({ users: [record, common] })
    const { service, storage } = makeService({}, memoryStorage({ [DOC]: text }))
    await signInAdmin(service)
    expect((await service.listUsers()).map((u) => u.id)).toEqual([SEED_ADMIN_ID, 'u1'])
    await service.createClient({ name: 'ACME' })
    expect(storedDoc(storage).users.map((u: { id: string }) => u.id)).toEqual(['u1', SEED_ADMIN_ID])
    expect([...copies(storage).values()]).toEqual([text])
    expect((await service.login({ username: 'u-u1', password: 'senha-longa-1' })).user.id).toBe('u1')
  })

  it('beside a usable administrator, no other administrator is added', async () => {
    const text = JSON.stringify({ users: [{ id: 'x' }, await valid('a1', 'admin')] })
    const { service, storage } = makeService({}, memoryStorage({ [DOC]: text }))
    expect(await failure(service.login({ username: 'admin', password: ADMIN_PASSWORD }))).toBe(
      'Usuário ou senha inválidos',
    )
    const { token } = await service.login({ username: 'u-a1', password: 'senha-longa-1' })
    service.saveToken(token)
    await service.createClient({ name: 'ACME' })
    expect(storedDoc(storage).users.map((u: { id: string }) => u.id)).toEqual(['a1'])
    expect([...copies(storage).values()]).toEqual([text])
  })

  it('a document of usable common users only gets the seeded administrator, with a free id', async () => {
    // A common account already holds the seeded administrator's id.
    const users = [await valid(SEED_ADMIN_ID, 'user'), await valid('u2', 'user')]
    const text = JSON.stringify({ users })
    const { service, storage } = makeService({}, memoryStorage({ [DOC]: text }))
    await signInAdmin(service)
    const me = await service.me()
    expect(me).toMatchObject({ username: 'admin', role: 'admin', id: '00000000-0000-4000-8000-000000000002' })
    await service.createClient({ name: 'ACME' })
    expect(storedDoc(storage).users.map((u: { id: string }) => u.id)).toEqual([SEED_ADMIN_ID, 'u2', me.id])
    // Nothing was dropped, so nothing was copied aside.
    expect(copies(storage).size).toBe(0)
    const common = await service.login({ username: `u-${SEED_ADMIN_ID}`, password: 'senha-longa-1' })
    expect(common.user.role).toBe('user')
  })

  it('a clear-text password of an older record still counts as its password', async () => {
    const text = JSON.stringify({ users: [{ id: 'a1', username: 'ana', password: 'senha-antiga', role: 'admin' }] })
    const { service, storage } = makeService({}, memoryStorage({ [DOC]: text }))
    expect((await service.login({ username: 'ana', password: 'senha-antiga' })).user.id).toBe('a1')
    expect(storedDoc(storage).users.map((u: { id: string }) => u.id)).toEqual(['a1'])
    expect(copies(storage).size).toBe(0)
  })
})
