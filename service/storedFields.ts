// The known fields of records read from storage, brought back within their
// rules the way the operations write them, so a document changed by hand (or
// damaged) shows and behaves like one this program wrote: a weight of -5 or
// "5" is a weight from 1 to 5, a status outside the three is "todo", a role
// other than "admin" is "user". Fields this program does not know stay as
// they are stored. Each function tells whether it changed anything, so the
// stored text can be kept aside before a save writes the changes.
// (Ids and positions are the document's business: see repair.ts.)
import { STEP_STATUSES, type StepStatus } from './types'
import { normalizeWeight } from './values'

export type StoredRecord = Record<string, unknown>

export function isStepStatus(v: unknown): v is StepStatus {
  return typeof v === 'string' && (STEP_STATUSES as readonly string[]).includes(v)
}

/** Required texts: a number or a truth value reads as its text, anything else that is no text as empty. */
function text(v: unknown): string {
  if (typeof v === 'string') return v
  return typeof v === 'number' || typeof v === 'boolean' ? String(v) : ''
}

/** Optional texts and references: text as stored, a number as its text, anything else null. */
function optional(v: unknown): string | null {
  if (typeof v === 'string') return v
  return typeof v === 'number' && Number.isFinite(v) ? String(v) : null
}

function weight(v: unknown): number {
  return normalizeWeight(typeof v === 'number' || typeof v === 'string' ? (v as number) : null)
}

/**
 * Sets the field to `value`; true when that replaced a stored value. A field
 * that was missing is filled in, which loses nothing.
 */
function put(r: StoredRecord, key: string, value: unknown): boolean {
  const had = key in r
  if (had && Object.is(r[key], value)) return false
  r[key] = value
  return had
}

/** Runs every fix (none is skipped once one has changed something); true when any did. */
function any(fixes: boolean[]): boolean {
  return fixes.includes(true)
}

function optionalFields(r: StoredRecord, keys: readonly string[]): boolean {
  return any(keys.map((k) => k in r && put(r, k, optional(r[k]))))
}

export function repairUser(u: StoredRecord): boolean {
  return any([put(u, 'role', u.role === 'admin' ? 'admin' : 'user'), put(u, 'created_at', text(u.created_at))])
}

export function repairClient(c: StoredRecord): boolean {
  return any([
    put(c, 'name', text(c.name)),
    put(c, 'created_at', text(c.created_at)),
    optionalFields(c, ['doc', 'email']),
  ])
}

function repairTemplateStep(s: StoredRecord): boolean {
  return any([put(s, 'title', text(s.title)), put(s, 'weight', weight(s.weight)), optionalFields(s, ['description'])])
}

function repairStep(s: StoredRecord): boolean {
  return any([
    put(s, 'title', text(s.title)),
    put(s, 'weight', weight(s.weight)),
    put(s, 'status', isStepStatus(s.status) ? s.status : 'todo'),
    optionalFields(s, ['description', 'start_date', 'end_date']),
  ])
}

export function repairTemplate(t: StoredRecord & { steps: StoredRecord[] }): boolean {
  return any([
    put(t, 'name', text(t.name)),
    put(t, 'created_at', text(t.created_at)),
    optionalFields(t, ['description']),
    ...t.steps.map(repairTemplateStep),
  ])
}

export function repairProject(p: StoredRecord & { steps: StoredRecord[] }): boolean {
  return any([
    put(p, 'name', text(p.name)),
    put(p, 'created_at', text(p.created_at)),
    optionalFields(p, ['description', 'nota_fiscal', 'client_id', 'template_id']),
    ...p.steps.map(repairStep),
  ])
}
