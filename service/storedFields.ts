// The known fields of records read from storage, brought back within their
// rules the way the operations write them, so a document changed by hand (or
// damaged) shows and behaves like one this program wrote: a weight of -5 or
// "5" is a weight from 1 to 5, a status outside the three is "todo", a role
// other than "admin" is "user". Fields this program does not know stay as
// they are stored.
import { STEP_STATUSES, type StepStatus } from './types'
import { normalizeWeight } from './values'

type StoredRecord = Record<string, unknown>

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

/** Positions order steps as numbers; one that is no number sorts first. */
function position(v: unknown): number {
  const n = typeof v === 'string' && v.trim() !== '' ? Number(v) : v
  return typeof n === 'number' && Number.isFinite(n) ? n : 0
}

function weight(v: unknown): number {
  return normalizeWeight(typeof v === 'number' || typeof v === 'string' ? (v as number) : null)
}

function optionalFields(r: StoredRecord, keys: readonly string[]): void {
  for (const k of keys) if (k in r) r[k] = optional(r[k])
}

export function repairUser(u: StoredRecord): void {
  u.role = u.role === 'admin' ? 'admin' : 'user'
  u.created_at = text(u.created_at)
}

export function repairClient(c: StoredRecord): void {
  c.name = text(c.name)
  c.created_at = text(c.created_at)
  optionalFields(c, ['doc', 'email'])
}

export function repairTemplate(t: StoredRecord & { steps: StoredRecord[] }): void {
  t.name = text(t.name)
  t.created_at = text(t.created_at)
  optionalFields(t, ['description'])
  for (const s of t.steps) {
    s.title = text(s.title)
    s.weight = weight(s.weight)
    s.position = position(s.position)
    optionalFields(s, ['description'])
  }
}

export function repairProject(p: StoredRecord & { steps: StoredRecord[] }): void {
  p.name = text(p.name)
  p.created_at = text(p.created_at)
  optionalFields(p, ['description', 'nota_fiscal', 'client_id', 'template_id'])
  for (const s of p.steps) {
    s.title = text(s.title)
    s.weight = weight(s.weight)
    s.position = position(s.position)
    if (!isStepStatus(s.status)) s.status = 'todo'
    optionalFields(s, ['description', 'start_date', 'end_date'])
  }
}
