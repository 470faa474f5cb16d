// The undo history of the open project's step changes. Each change is kept as
// the store calls that take it back and the calls that make it again; undoing
// and redoing run those calls through the store, never on the stored data
// itself, so the access rules hold for an undo as for the change.
import type { Id, Step, StepPatch, StepStatus } from '../../../service/types'
import { statusOption } from '../status'

export const HISTORY_LIMIT = 50

/** One store call of an undo or a redo. */
export type StepCall =
  | { kind: 'update'; id: Id; patch: StepPatch }
  | { kind: 'reorder'; order: Id[] }
  | { kind: 'remove'; id: Id }
  /** Adds the step again with its fields, then its status and its place in `order`; it gets a new id. */
  | { kind: 'restore'; step: Step; order: Id[] }

export interface HistoryEntry {
  /** What the change did, as the user reads it ('Etapa "Fundação" removida'). */
  label: string
  undo: StepCall[]
  redo: StepCall[]
}

/** Runs one call through the store; a restore answers with the new step's id. */
export type RunCall = (call: StepCall) => Promise<Id | void>

// An id no step has: the reorder skips it but uses up its index, so a gap in
// the positions is kept.
const GAP = ''

/** At most this many gaps are kept; positions spread wider get their order back, not their gaps. */
export const MAX_GAPS = 1000

/**
 * The order that gives every step its present position back, gaps included
 * while there are at most MAX_GAPS of them; otherwise (positions far apart,
 * from data edited by hand) the steps' order without gaps. Its length never
 * depends on how far apart the positions are.
 */
export function orderOf(steps: readonly Pick<Step, 'id' | 'position'>[]): Id[] {
  const sorted = [...steps].sort((a, b) => a.position - b.position)
  const last = sorted.at(-1)?.position ?? -1
  const keepGaps =
    sorted.every((step) => Number.isInteger(step.position) && step.position >= 0) &&
    last + 1 <= sorted.length + MAX_GAPS
  const order: Id[] = []
  for (const step of sorted) {
    if (keepGaps) while (order.length < step.position) order.push(GAP)
    order.push(step.id)
  }
  return order
}

const FIELD_LABELS: Record<keyof StepPatch, string> = {
  title: 'Título da etapa alterado',
  description: 'Descrição da etapa alterada',
  weight: 'Peso da etapa alterado',
  status: 'Status da etapa alterado',
  start_date: 'Início da etapa alterado',
  end_date: 'Fim da etapa alterado',
}

function patchLabel(patch: StepPatch): string {
  const fields = Object.keys(patch) as (keyof StepPatch)[]
  if (fields.length === 2 && 'start_date' in patch && 'end_date' in patch) return 'Datas da etapa alteradas'
  if (fields.length === 1 && patch.status) return `Etapa marcada como "${statusOption(patch.status).label}"`
  return fields.length === 1 ? FIELD_LABELS[fields[0]] : 'Etapa alterada'
}

/**
 * A change of fields of `before` (the step as it was), among `steps` (the
 * project's steps as they were). A planned date can be changed but not
 * removed, so a date given to a step that had none is taken back by putting
 * the whole step back as it was.
 */
export function updateEntry(before: Step, patch: StepPatch, steps: readonly Step[]): HistoryEntry {
  const fields = Object.keys(patch) as (keyof StepPatch)[]
  const clearsDate = fields.some((f) => (f === 'start_date' || f === 'end_date') && before[f] === null)
  const undo: StepCall[] = clearsDate
    ? [
        { kind: 'remove', id: before.id },
        { kind: 'restore', step: { ...before }, order: orderOf(steps) },
      ]
    : [{ kind: 'update', id: before.id, patch: Object.fromEntries(fields.map((f) => [f, before[f]])) }]
  return { label: patchLabel(patch), undo, redo: [{ kind: 'update', id: before.id, patch: { ...patch } }] }
}

/** A step put into another status column, with the board's new order. */
export function moveEntry(before: Step, status: StepStatus, order: Id[], steps: readonly Step[]): HistoryEntry {
  return {
    label: `Etapa movida para "${statusOption(status).label}"`,
    undo: [
      { kind: 'update', id: before.id, patch: { status: before.status } },
      { kind: 'reorder', order: orderOf(steps) },
    ],
    redo: [
      { kind: 'update', id: before.id, patch: { status } },
      { kind: 'reorder', order: [...order] },
    ],
  }
}

export function reorderEntry(order: Id[], steps: readonly Step[]): HistoryEntry {
  return {
    label: 'Ordem das etapas alterada',
    undo: [{ kind: 'reorder', order: orderOf(steps) }],
    redo: [{ kind: 'reorder', order: [...order] }],
  }
}

/** `steps`: the project's steps before the removal, `removed` among them. */
export function removeEntry(removed: Step, steps: readonly Step[]): HistoryEntry {
  return {
    label: `Etapa "${removed.title}" removida`,
    undo: [{ kind: 'restore', step: { ...removed }, order: orderOf(steps) }],
    redo: [{ kind: 'remove', id: removed.id }],
  }
}

/** `steps`: the project's steps after the addition, `added` among them. */
export function addEntry(added: Step, steps: readonly Step[]): HistoryEntry {
  return {
    label: 'Etapa adicionada',
    undo: [{ kind: 'remove', id: added.id }],
    redo: [{ kind: 'restore', step: { ...added }, order: orderOf(steps) }],
  }
}

function renamed(call: StepCall, from: Id, to: Id): StepCall {
  const id = (x: Id) => (x === from ? to : x)
  switch (call.kind) {
    case 'update':
    case 'remove':
      return { ...call, id: id(call.id) }
    case 'reorder':
      return { ...call, order: call.order.map(id) }
    case 'restore':
      return { ...call, step: { ...call.step, id: id(call.step.id) }, order: call.order.map(id) }
  }
}

export interface StepHistory {
  /** Keeps a change that succeeded; the oldest goes beyond the limit, and nothing is left to redo. */
  record(entry: HistoryEntry): void
  /**
   * Takes back the latest change and answers with it, or with null when
   * there is none. A failed undo passes its failure on and drops that change:
   * what it names may no longer exist.
   */
  undo(run: RunCall): Promise<HistoryEntry | null>
  /** Makes the latest undone change again, as `undo` does the other way. */
  redo(run: RunCall): Promise<HistoryEntry | null>
  /** The change the next undo takes back. */
  latest(): HistoryEntry | null
  clear(): void
  readonly size: { undo: number; redo: number }
}

export function createStepHistory(limit = HISTORY_LIMIT): StepHistory {
  const done: HistoryEntry[] = []
  const undone: HistoryEntry[] = []

  // A step put back has a new id: every entry, the one being replayed
  // included, now names it by that id.
  function rename(from: Id, to: Id, replayed: HistoryEntry) {
    for (const entry of [...done, ...undone, replayed]) {
      entry.undo = entry.undo.map((call) => renamed(call, from, to))
      entry.redo = entry.redo.map((call) => renamed(call, from, to))
    }
  }

  async function replay(from: HistoryEntry[], to: HistoryEntry[], side: 'undo' | 'redo', run: RunCall) {
    const entry = from.pop()
    if (!entry) return null
    for (let i = 0; i < entry[side].length; i++) {
      const call = entry[side][i]
      const made = await run(call)
      if (call.kind === 'restore' && made) rename(call.step.id, made, entry)
    }
    to.push(entry)
    return entry
  }

  return {
    record(entry) {
      done.push(entry)
      if (done.length > limit) done.splice(0, done.length - limit)
      undone.length = 0
    },
    undo: (run) => replay(done, undone, 'undo', run),
    redo: (run) => replay(undone, done, 'redo', run),
    latest: () => done.at(-1) ?? null,
    clear() {
      done.length = 0
      undone.length = 0
    },
    get size() {
      return { undo: done.length, redo: undone.length }
    },
  }
}
