// Optional timing of where the page spends an interaction, for the
// benchmarks: off unless switched on at start-up (ui/shell/profiling.ts),
// and then each phase adds its milliseconds to a running total that the
// benchmark reads and resets. Off, every hook is one test of a null.

export interface PhaseTotals {
  /** The cross-page save count read (or written) before (or after) the document, with any wait for its answer. */
  check: number
  /** Reading the stored document and parsing it (a kept document skips the parse). */
  read: number
  /** An operation's own work on the loaded document. */
  operation: number
  /** Serialising the document and writing it to storage. */
  save: number
  /** From an answer's delivery to the first component drawn for it: the store taking the answer. */
  store: number
  /** Components drawn (Vue's render and patch of the page). */
  render: number
  /** Style and layout of what was drawn. */
  layout: number
  /** The frame after it: painting and compositing. */
  frame: number
}

let totals: PhaseTotals | null = null
let answeredAt: number | null = null

export function startProfiling(): PhaseTotals {
  totals ??= { check: 0, read: 0, operation: 0, save: 0, store: 0, render: 0, layout: 0, frame: 0 }
  return totals
}

export const profiling = (): PhaseTotals | null => totals

export function addTime(phase: keyof PhaseTotals, ms: number): void {
  if (totals) totals[phase] += ms
}

/** Runs `work`, adding its time (until it settles, when it gives a promise) to `phase` while profiling. */
export function timed<T>(phase: keyof PhaseTotals, work: () => T): T {
  if (!totals) return work()
  const t = performance.now()
  const result = work()
  if (result instanceof Promise) return result.finally(() => addTime(phase, performance.now() - t)) as T
  addTime(phase, performance.now() - t)
  return result
}

/** An answer is delivered now; the store's handling of it is timed up to the next drawing. */
export function noteAnswer(): void {
  if (totals) answeredAt = performance.now()
}

/** The time since the last answer was delivered, once; null when none is waiting. */
export function takeAnswerWait(now: number): number | null {
  if (answeredAt === null) return null
  const ms = now - answeredAt
  answeredAt = null
  return ms
}
