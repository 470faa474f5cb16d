// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { isQuotaError, nearlyFullDetail, nextWarning, NO_ROOM, QUOTA_BYTES, storedBytes, storageUse } from './capacity'
import { DOC, failure, makeService, memoryStorage, signInAdmin } from './testSupport'
import { TOKEN_KEY as TOKEN } from './tokens'

describe('storedBytes', () => {
  it.each([
    ['Latin-1 text, accents included, at one byte a character', 'Implantação', 16 + 11],
    ['one em dash makes every character two bytes', 'Fase 1 — coleta', (16 + 15) * 2],
    ['so does an emoji (two UTF-16 units)', 'ok 👍', (16 + 5) * 2],
  ])('%s', (_name, text, bytes) => {
    expect(storedBytes(DOC, text)).toBe(bytes)
  })
})

describe('nextWarning', () => {
  // [last level warned about, share now, warns, level remembered]
  it.each([
    [0, 0.5, false, 0],
    [0, 0.799, false, 0],
    [0, 0.8, true, 0.8],
    [0.8, 0.85, false, 0.8],
    [0.8, 0.9, true, 0.9],
    [0, 0.97, true, 0.95],
    [0.95, 0.99, false, 0.95],
    [0.9, 0.7, false, 0], // room was made: climbing again warns again
    [0.9, 0.82, false, 0.8],
    [0.8, 1.2, true, 0.95],
  ])('last %d, share %d: warns %s, remembers %d', (last, share, warn, level) => {
    expect(nextWarning(last, share)).toEqual({ warn, level })
  })

  it('names the share in whole percent, rounded down', () => {
    expect(nearlyFullDetail(0.8999)).toContain('ocupam 89% do espaço')
  })
})

describe('isQuotaError', () => {
  it.each([
    [new DOMException('full', 'QuotaExceededError'), true],
    [Object.assign(new Error('legacy'), { code: 22 }), true],
    [new DOMException('denied', 'SecurityError'), false],
    [new Error('other'), false],
    [null, false],
  ])('%s → %s', (e, expected) => {
    expect(isQuotaError(e)).toBe(expected)
  })
})

describe("the data service's storage use", () => {
  it('is told after each write that changes the stored size, as the engine counts it', async () => {
    const { service, storage } = makeService()
    const seen: number[] = []
    service.onStorageUse((use) => seen.push(use.bytes))
    expect(service.storageUse()).toBeNull()
    await signInAdmin(service)
    await service.createClient({ name: 'ACME Ltda' })
    const stored = storage.data.get(DOC)!
    // The session token and signing key count as well: everything the program stores.
    const token = [...storage.data].filter(([k]) => k !== DOC).reduce((n, [k, v]) => n + k.length + v.length, 0)
    expect(token).toBeGreaterThan(TOKEN.length)
    expect(service.storageUse()).toEqual(storageUse(DOC.length + stored.length + token))
    await service.createClient({ name: 'Beta — Consultoria' })
    const wide = storage.data.get(DOC)!
    expect(service.storageUse()!.bytes).toBe((DOC.length + wide.length) * 2 + token)
    expect(service.storageUse()!.share).toBeCloseTo(((DOC.length + wide.length) * 2 + token) / QUOTA_BYTES, 12)
    expect(seen.at(-1)).toBe(service.storageUse()!.bytes)
    const count = seen.length
    await service.listClients() // reading the same text again tells nothing new
    expect(seen.length).toBe(count)
  })
})

describe('kept copies of unreadable data', () => {
  const COPY = 'quadrilo:mock:v4:unreadable:2026-01-01T00:00:00.000Z'

  it('count in the storage use', async () => {
    const copy = 'x'.repeat(4000)
    const { service, storage } = makeService({}, memoryStorage({ [COPY]: copy }))
    await signInAdmin(service)
    await service.createClient({ name: 'ACME' })
    const all = [...storage.data].reduce((n, [k, v]) => n + k.length + v.length, 0)
    expect(service.storageUse()!.bytes).toBe(all)
    expect(all).toBeGreaterThan(COPY.length + copy.length)
  })

  it('a save that no longer fits because of them says so, and what to do', async () => {
    const seed = makeService()
    await signInAdmin(seed.service)
    const used = [...seed.storage.data].reduce((n, [k, v]) => n + k.length + v.length, 0)
    const copy = 'x'.repeat(3000)
    const storage = memoryStorage(
      { ...Object.fromEntries(seed.storage.data), [COPY]: copy },
      used + COPY.length + copy.length + 200,
    )
    const { service } = makeService({}, storage)
    const message = await failure(service.createClient({ name: 'Um nome longo o bastante '.repeat(20) }))
    expect(message).toContain('cópias de dados ilegíveis')
    expect(message).toContain('Excluir projetos não libera esse espaço')
    expect(message).not.toBe(NO_ROOM)
    storage.data.delete(COPY)
    storage.quota = used + 200
    expect(await failure(service.createClient({ name: 'Um nome longo o bastante '.repeat(20) }))).toBe(NO_ROOM)
  })
})
