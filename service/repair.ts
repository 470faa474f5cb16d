// A stored document brought back to the shape the operations keep it in: the
// four lists of records, every field within its rule (storedFields.ts), every
// record reachable by an id of its own, steps naming their owner, positions
// that order them. Whatever this changes or leaves out is reported, so the
// stored text can be kept aside before the first save writes the result.
// The team server's import follows the same rules; the cases both check are
// in repairCases.json.
import { repairPositions } from './positions'
import { repairClient, repairProject, repairTemplate, repairUser, type StoredRecord } from './storedFields'
import type { MockDb } from './types'

const LISTS = ['users', 'clients', 'templates', 'projects'] as const

export function isObject(v: unknown): v is Record<string, unknown> {
  return typeof v === 'object' && v !== null && !Array.isArray(v)
}

type Owner = StoredRecord & { steps: StoredRecord[] }

/**
 * The stored lists, with anything that is not a list of records left out and
 * every known field within its rule; keys other than the four lists are
 * dropped. `repaired`: something was changed or left out.
 */
export function readDocument(parsed: Record<string, unknown>): { db: MockDb; repaired: boolean } {
  let repaired = Object.keys(parsed).some((k) => !(LISTS as readonly string[]).includes(k))
  const records = (v: unknown): StoredRecord[] => {
    if (v === undefined || v === null) return []
    if (!Array.isArray(v)) {
      repaired = true
      return []
    }
    const kept = v.filter(isObject)
    if (kept.length !== v.length) repaired = true
    return kept
  }
  const owners = (v: unknown): Owner[] => {
    const list = records(v) as Owner[]
    for (const r of list) r.steps = records(r.steps)
    return list
  }
  const users = records(parsed.users)
  const clients = records(parsed.clients)
  const templates = owners(parsed.templates)
  const projects = owners(parsed.projects)
  for (const fixed of [
    users.map(repairUser),
    clients.map(repairClient),
    templates.map(repairTemplate),
    projects.map(repairProject),
  ])
    if (fixed.includes(true)) repaired = true
  return { db: { users, clients, templates, projects } as unknown as MockDb, repaired }
}

/** Every record keeps a usable id of its own: the first holder keeps it, the others get fresh ones. */
function uniqueIds(records: Iterable<StoredRecord>, freshId: () => string): boolean {
  const seen = new Set<unknown>()
  let changed = false
  for (const r of records) {
    if (typeof r.id !== 'string' || r.id === '' || seen.has(r.id)) {
      r.id = freshId()
      changed = true
    }
    seen.add(r.id)
  }
  return changed
}

function* stepsOf(owners: readonly Owner[]): Iterable<StoredRecord> {
  for (const o of owners) yield* o.steps
}

/** Each step names its owner; true when one named another (or none). */
function ownedBy(owners: readonly Owner[], key: 'project_id' | 'template_id'): boolean {
  let changed = false
  for (const o of owners)
    for (const s of o.steps)
      if (s[key] !== o.id) {
        // One that was missing is filled in, which replaces nothing.
        if (key in s) changed = true
        s[key] = o.id
      }
  return changed
}

/** Every id of the document, of every kind: what a fresh id must not be. */
export function* idsOf(db: MockDb): Iterable<string> {
  const lists: readonly { id: unknown }[][] = [
    db.users,
    db.clients,
    db.templates,
    db.projects,
    ...db.templates.map((t) => t.steps),
    ...db.projects.map((p) => p.steps),
  ]
  for (const list of lists) for (const r of list) if (typeof r.id === 'string') yield r.id
}

/**
 * Ids, owners and positions: within each kind (users, clients, templates,
 * template steps, projects, steps), in stored order, a record whose id is no
 * text, is empty or was met before gets a fresh id; steps then name their
 * owner's id; positions are read as numbers, and a project's or template's
 * are numbered afresh when one is unsound. True when anything changed.
 */
export function repairIdentity(db: MockDb, freshId: () => string): boolean {
  const templates = db.templates as unknown as Owner[]
  const projects = db.projects as unknown as Owner[]
  const fixes = [
    uniqueIds(db.users as unknown as StoredRecord[], freshId),
    uniqueIds(db.clients as unknown as StoredRecord[], freshId),
    uniqueIds(templates, freshId),
    uniqueIds(stepsOf(templates), freshId),
    uniqueIds(projects, freshId),
    uniqueIds(stepsOf(projects), freshId),
    ownedBy(templates, 'template_id'),
    ownedBy(projects, 'project_id'),
    ...templates.map((t) => repairPositions(t.steps)),
    ...projects.map((p) => repairPositions(p.steps)),
  ]
  return fixes.includes(true)
}
