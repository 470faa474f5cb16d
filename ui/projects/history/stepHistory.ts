// The undo history of the open project's step changes. Each change is kept as
// the store calls that take it back and the calls that make it again; undoing
// and redoing run those calls through the store, never on the stored data
// itself, so the access rules hold for an undo as for the change. A change
// takes its place when it starts, before its write is answered, so an undo
// asked meanwhile waits for it rather than taking back the one before.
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
  /**
   * Puts the step back as it is when the call runs, with `fields` set as
   * given, in its place: the way to take a planned date away again, as a
   * change of fields cannot. It gets a new id.
   */
  | { kind: 'putBack'; id: Id; fields: Partial<Step> }

/**
 * What a change touched: a field of a step, a whole step (`'*'`: added or
 * removed) or, with no step, the order of the steps.
 */
export interface Touch {
  id: Id | null
  field: keyof Step | '*' | 'order'
}

export interface HistoryEntry {
  /** What the change did, as the user reads it ('Etapa "Fundação" removida'). */
  label: string
  undo: StepCall[]
  redo: StepCall[]
  touched: Touch[]
}

const ORDER: Touch = { id: null, field: 'order' }

/** True when taking back one of the two would also take back part of the other. */
export function overlaps(a: readonly Touch[], b: readonly Touch[]): boolean {
  return a.some((x) => b.some((y) => x.id === y.id && (x.field === y.field || x.field === '*' || y.field === '*')))
}

/** An undo refused because a later change touched what it would put back. */
export class UndoConflict extends Error {
  constructor(readonly entry: HistoryEntry) {
    super('A etapa foi alterada de novo depois desta mudança; desfazê-la apagaria a mais recente. Nada foi desfeito.')
  }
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
 * A change of fields of `before` (the step as it was). Taking it back sets
 * those fields alone to what they were. A planned date can be changed but not
 * removed, so a date given to a step that had none is taken back by putting
 * the step back, as it is then, without it.
 */
export function updateEntry(before: Step, patch: StepPatch): HistoryEntry {
  const fields = Object.keys(patch) as (keyof StepPatch)[]
  const was: Partial<Step> = Object.fromEntries(fields.map((f) => [f, before[f]]))
  const clearsDate = fields.some((f) => (f === 'start_date' || f === 'end_date') && before[f] === null)
  return {
    label: patchLabel(patch),
    undo: [
      clearsDate ? { kind: 'putBack', id: before.id, fields: was } : { kind: 'update', id: before.id, patch: was },
    ],
    redo: [{ kind: 'update', id: before.id, patch: { ...patch } }],
    touched: fields.map((field) => ({ id: before.id, field })),
  }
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
    touched: [{ id: before.id, field: 'status' }, ORDER],
  }
}

export function reorderEntry(order: Id[], steps: readonly Step[]): HistoryEntry {
  return {
    label: 'Ordem das etapas alterada',
    undo: [{ kind: 'reorder', order: orderOf(steps) }],
    redo: [{ kind: 'reorder', order: [...order] }],
    touched: [ORDER],
  }
}

/** `steps`: the project's steps before the removal, `removed` among them. */
export function removeEntry(removed: Step, steps: readonly Step[]): HistoryEntry {
  return {
    label: `Etapa "${removed.title}" removida`,
    undo: [{ kind: 'restore', step: { ...removed }, order: orderOf(steps) }],
    redo: [{ kind: 'remove', id: removed.id }],
    touched: [{ id: removed.id, field: '*' }, ORDER],
  }
}

/** `steps`: the project's steps after the addition, `added` among them. */
export function addEntry(added: Step, steps: readonly Step[]): HistoryEntry {
  return {
    label: 'Etapa adicionada',
    undo: [{ kind: 'remove', id: added.id }],
    redo: [{ kind: 'restore', step: { ...added }, order: orderOf(steps) }],
    touched: [{ id: added.id, field: '*' }, ORDER],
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
    case 'putBack':
      return { ...call, id: id(call.id) }
  }
}

// The step a call puts back under a new id, if any.
const putBackId = (call: StepCall): Id | null =>
  call.kind === 'restore' ? call.step.id : call.kind === 'putBack' ? call.id : null

/** A change as the history is given it: at once, or once its write is answered (null: it failed). */
export type Change = HistoryEntry | Promise<HistoryEntry | null>

/**
 * Which change an undo key takes back, fixed when the key is pressed: the
 * latest change started by then, even if the undo runs after others have
 * started. Taken while undos asked before it have not run yet, it reaches one
 * change further back for each.
 */
export interface UndoTicket {
  /** The changes started up to the press are numbered up to this. */
  upTo: number
  /** The latest change, when its write was still on its way at the press. */
  waitingFor: object | null
}

export interface StepHistory {
  /**
   * Keeps a change, in the order changes start; the oldest goes beyond the
   * limit, and nothing is left to redo. A change still on its way is
   * dropped when its write fails.
   */
  record(change: Change): void
  /** What an undo asked now takes back, to hand to `undo`. */
  ticket(): UndoTicket
  /**
   * Takes back a change and answers with it, or with null when there is
   * none: the latest change started before the ticket was taken (none when
   * that one's write failed: it changed nothing), or `entry`. Changes still on
   * their way are waited for first. A change that a later one has touched
   * again is refused with an UndoConflict, and nothing changes. A failed undo
   * passes its failure on and drops that change: what it names may no
   * longer exist.
   */
  undo(run: RunCall, which?: UndoTicket | HistoryEntry): Promise<HistoryEntry | null>
  /** Makes the latest undone change again, as `undo` does the other way. */
  redo(run: RunCall): Promise<HistoryEntry | null>
  clear(): void
  readonly size: { undo: number; redo: number }
}

interface Slot {
  /** Null while the change's write is on its way. */
  entry: HistoryEntry | null
  /** The order the change started in; kept through an undo and a redo. */
  seq: number
  failed: boolean
  written: Promise<unknown>
}

export function createStepHistory(limit = HISTORY_LIMIT): StepHistory {
  let done: Slot[] = []
  const undone: Slot[] = []
  let started = 0

  // A step put back has a new id: every entry, the one being replayed
  // included, now names it by that id.
  function rename(from: Id, to: Id, replayed: HistoryEntry) {
    const entries = new Set([...done.map((slot) => slot.entry), ...undone.map((slot) => slot.entry), replayed])
    for (const entry of entries) {
      if (!entry) continue
      entry.undo = entry.undo.map((call) => renamed(call, from, to))
      entry.redo = entry.redo.map((call) => renamed(call, from, to))
      entry.touched = entry.touched.map((t) => (t.id === from ? { ...t, id: to } : t))
    }
  }

  async function play(entry: HistoryEntry, side: 'undo' | 'redo', run: RunCall) {
    for (let i = 0; i < entry[side].length; i++) {
      const call = entry[side][i]
      const made = await run(call)
      const old = putBackId(call)
      if (old !== null && made) rename(old, made, entry)
    }
  }

  // Waits until no change recorded so far is on its way; failed ones are gone by then.
  async function written() {
    while (done.some((slot) => slot.entry === null)) await Promise.all(done.map((slot) => slot.written))
  }

  function chosen(which: UndoTicket | HistoryEntry | undefined): number {
    if (which === undefined) return done.length - 1
    if (!('upTo' in which)) return done.findIndex((slot) => slot.entry === which)
    if ((which.waitingFor as Slot | null)?.failed) return -1
    for (let i = done.length - 1; i >= 0; i--) if (done[i].seq <= which.upTo) return i
    return -1
  }

  return {
    record(change) {
      const slot: Slot = { entry: null, seq: ++started, failed: false, written: Promise.resolve() }
      const drop = () => {
        slot.failed = true
        done = done.filter((s) => s !== slot)
      }
      if (change instanceof Promise)
        slot.written = change.then((entry) => (entry ? void (slot.entry = entry) : drop()), drop)
      else slot.entry = change
      done.push(slot)
      if (done.length > limit) done.splice(0, done.length - limit)
      undone.length = 0
    },
    ticket() {
      const top = done.at(-1)
      return { upTo: started, waitingFor: top && top.entry === null ? top : null }
    },
    async undo(run, which) {
      await written()
      const index = chosen(which)
      if (index < 0) return null
      const [slot, ...later] = done.slice(index)
      const entry = slot.entry!
      if (later.some((l) => l.entry && overlaps(l.entry.touched, entry.touched))) throw new UndoConflict(entry)
      done.splice(index, 1)
      await play(entry, 'undo', run)
      undone.push(slot)
      return entry
    },
    async redo(run) {
      const slot = undone.pop()
      if (!slot) return null
      await play(slot.entry!, 'redo', run)
      done.push(slot)
      return slot.entry
    },
    clear() {
      done = []
      undone.length = 0
    },
    get size() {
      return { undo: done.length, redo: undone.length }
    },
  }
}
