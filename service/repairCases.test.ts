// @vitest-environment node
// The table of damaged documents the team server's import tests read too
// (service/repairCases.json): what the next save writes after a load, and
// whether it first keeps the stored text aside.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createDocumentStore, UNREADABLE_PREFIX } from './document'
import table from './repairCases.json'
import { DOC, memoryStorage } from './testSupport'

interface RepairCase {
  name: string
  stored: unknown
  repaired?: Record<string, unknown>
  copy?: boolean
  server_only?: boolean
}

const SHARED = (table.cases as unknown as RepairCase[]).filter((c) => !c.server_only)
const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/
const SEEDED_ID = /^00000000-0000-4000-8000-\d{12}$/

type Rec = Record<string, unknown>
type Doc = { users: Rec[]; clients: Rec[]; templates: (Rec & { steps: Rec[] })[]; projects: (Rec & { steps: Rec[] })[] }

/** Every text anywhere in a value (ids among them). */
function texts(v: unknown, into = new Set<string>()): Set<string> {
  if (typeof v === 'string') into.add(v)
  else if (Array.isArray(v)) v.forEach((x) => texts(x, into))
  else if (v && typeof v === 'object') Object.values(v).forEach((x) => texts(x, into))
  return into
}

/** Optional fields that a record lacks are null in the table. */
function withNulls(records: Rec[], keys: string[]): void {
  for (const r of records) for (const k of keys) if (!(k in r)) r[k] = null
}

/**
 * The saved document as the table writes it: optional fields filled in, the
 * seeded administrator left out, fresh ids (new lower-case UUIDs) as "<new>".
 */
function asInTable(saved: Doc, stored: Set<string>): Doc {
  saved.users = saved.users.filter((u) => !(SEEDED_ID.test(String(u.id)) && !stored.has(String(u.id))))
  withNulls(saved.clients, ['doc', 'email'])
  withNulls(saved.templates, ['description'])
  withNulls(
    saved.templates.flatMap((t) => t.steps),
    ['description'],
  )
  withNulls(saved.projects, ['description', 'nota_fiscal', 'client_id', 'template_id'])
  withNulls(
    saved.projects.flatMap((p) => p.steps),
    ['description', 'start_date', 'end_date'],
  )
  const mark = (v: unknown): unknown => (typeof v === 'string' && UUID_V4.test(v) && !stored.has(v) ? '<new>' : v)
  const ids = (r: Rec, ...keys: string[]) => keys.forEach((k) => (r[k] = mark(r[k])))
  saved.users.forEach((u) => ids(u, 'id'))
  saved.clients.forEach((c) => ids(c, 'id'))
  saved.templates.forEach((t) => t.steps.forEach((s) => ids(s, 'id', 'template_id')))
  saved.templates.forEach((t) => ids(t, 'id'))
  saved.projects.forEach((p) => p.steps.forEach((s) => ids(s, 'id', 'project_id')))
  saved.projects.forEach((p) => ids(p, 'id'))
  return saved
}

/** What the table cannot say with "<new>": ids are unique per kind, steps name their owner. */
function expectSound(doc: Doc): void {
  const unique = (records: Rec[]) => expect(new Set(records.map((r) => r.id)).size).toBe(records.length)
  unique(doc.users)
  unique(doc.clients)
  unique(doc.templates)
  unique(doc.projects)
  unique(doc.templates.flatMap((t) => t.steps))
  unique(doc.projects.flatMap((p) => p.steps))
  for (const t of doc.templates) for (const s of t.steps) expect(s.template_id).toBe(t.id)
  for (const p of doc.projects) for (const s of p.steps) expect(s.project_id).toBe(p.id)
}

let warn: ReturnType<typeof vi.spyOn>
beforeEach(() => {
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
})
afterEach(() => vi.restoreAllMocks())

/**
 * What the copy kept aside holds: the stored text, but for the clear-text
 * passwords, each replaced by the hash the load made of it.
 */
function keptText(text: string): string {
  const doc = JSON.parse(text)
  const users: Record<string, unknown>[] = (Array.isArray(doc.users) ? doc.users : []).filter(
    (u: unknown) => typeof u === 'object' && u !== null && 'password' in u,
  )
  if (users.length === 0) return text
  for (const u of users) {
    const hasHash = typeof u.password_hash === 'string' && u.password_hash !== ''
    if (!hasHash && typeof u.password === 'string') u.password_hash = `hashed:${u.password}`
    delete u.password
  }
  return JSON.stringify(doc)
}

describe('the shared table of damaged documents', () => {
  it.each(SHARED.map((c) => [c.name, c] as const))('%s', async (_name, c) => {
    const text = JSON.stringify(c.stored)
    const storage = memoryStorage({ [DOC]: text })
    const docs = createDocumentStore({
      storage,
      now: () => new Date('2026-03-04T05:06:07.089Z'),
      adminHash: async () => 'pbkdf2-sha256$1$AA==$AA==',
      hashPassword: async (password) => `hashed:${password}`,
    })
    docs.saveDb(await docs.loadDb())

    const saved = JSON.parse(storage.getItem(DOC)!) as Doc
    expectSound(saved)
    expect(asInTable(saved, texts(c.stored))).toEqual(c.repaired)

    const copies = [...storage.data].filter(([k]) => k.startsWith(`${UNREADABLE_PREFIX}:`))
    expect(copies.map(([, v]) => v)).toEqual(c.copy ? [keptText(text)] : [])
    expect(warn).toHaveBeenCalledTimes(c.copy ? 1 : 0)
  })

  it('names each case once, and says for each shared one whether a copy is kept', () => {
    expect(new Set(table.cases.map((c) => c.name)).size).toBe(table.cases.length)
    for (const c of SHARED) expect(typeof c.copy, c.name).toBe('boolean')
  })
})
