// @vitest-environment node
// The shared table of damaged documents (service/repairCases.json, read by the
// team server's import tests too): what the next save writes after a load,
// and whether it first keeps the stored text aside.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createDocumentStore, UNREADABLE_PREFIX } from './document'
import table from './repairCases.json'
import { DOC, memoryStorage } from './testSupport'

interface RepairCase {
  name: string
  stored: unknown
  repaired: Record<string, unknown>
  copy: boolean
}

const CASES = table.cases as RepairCase[]
const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/
const FRESH = /^<fresh:(\w+)>$/

/** Every text anywhere in a value (ids among them). */
function texts(v: unknown, into = new Set<string>()): Set<string> {
  if (typeof v === 'string') into.add(v)
  else if (Array.isArray(v)) v.forEach((x) => texts(x, into))
  else if (v && typeof v === 'object') Object.values(v).forEach((x) => texts(x, into))
  return into
}

/**
 * `expected` with each "<fresh:NAME>" marker replaced by the id found at its
 * place in `actual`, once that id is checked: a new lower-case version-4 UUID
 * not in the stored document, the same for every mention of NAME, different
 * for different names.
 */
function bindFresh(expected: unknown, actual: unknown, stored: Set<string>, bound: Map<string, string>): unknown {
  if (typeof expected === 'string') {
    const name = FRESH.exec(expected)?.[1]
    if (name === undefined) return expected
    expect(actual, `fresh id ${name}`).toMatch(UUID_V4)
    const id = actual as string
    expect(stored.has(id), `fresh id ${name} is new`).toBe(false)
    const earlier = bound.get(name)
    if (earlier === undefined) {
      expect([...bound.values()], `fresh id ${name} is its own`).not.toContain(id)
      bound.set(name, id)
    }
    return bound.get(name)
  }
  if (Array.isArray(expected))
    return expected.map((x, i) => bindFresh(x, Array.isArray(actual) ? actual[i] : undefined, stored, bound))
  if (expected && typeof expected === 'object') {
    const a = (actual && typeof actual === 'object' ? actual : {}) as Record<string, unknown>
    return Object.fromEntries(Object.entries(expected).map(([k, x]) => [k, bindFresh(x, a[k], stored, bound)]))
  }
  return expected
}

let warn: ReturnType<typeof vi.spyOn>
beforeEach(() => {
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
})
afterEach(() => vi.restoreAllMocks())

describe('the shared table of damaged documents', () => {
  it.each(CASES.map((c) => [c.name, c] as const))('%s', async (_name, c) => {
    const text = JSON.stringify(c.stored)
    const storage = memoryStorage({ [DOC]: text })
    const docs = createDocumentStore({
      storage,
      now: () => new Date('2026-03-04T05:06:07.089Z'),
      adminHash: async () => 'pbkdf2-sha256$1$AA==$AA==',
      hashPassword: async () => 'pbkdf2-sha256$1$AA==$AA==',
    })
    docs.saveDb(await docs.loadDb())

    const saved = JSON.parse(storage.getItem(DOC)!) as Record<string, unknown>
    for (const key of ['users', 'clients', 'templates', 'projects']) if (!(key in c.repaired)) delete saved[key]
    expect(saved).toEqual(bindFresh(c.repaired, saved, texts(c.stored), new Map()))

    const copies = [...storage.data].filter(([k]) => k.startsWith(`${UNREADABLE_PREFIX}:`))
    expect(copies.map(([, v]) => v)).toEqual(c.copy ? [text] : [])
    expect(warn).toHaveBeenCalledTimes(c.copy ? 1 : 0)
  })

  it('names each case once', () => {
    expect(new Set(CASES.map((c) => c.name)).size).toBe(CASES.length)
  })
})
