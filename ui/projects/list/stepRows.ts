// The step list's rules: search, order by position, pending and completed
// blocks, pages of six and where the page starts after a change.
import type { Step } from '../../../service/types'

export const STEP_PAGE_SIZE = 6

/** The search as matched: trimmed and lower-cased. */
export function stepQuery(search: string): string {
  return search.trim().toLowerCase()
}

export function matchesQuery(step: Pick<Step, 'title'>, query: string): boolean {
  return query === '' || step.title.toLowerCase().includes(query)
}

/** A copy ordered by position; equal positions keep their given order. */
export function byPosition<T extends Pick<Step, 'position'>>(steps: readonly T[]): T[] {
  return [...steps].sort((a, b) => a.position - b.position)
}

export interface StepBlocks<T> {
  /** Completed steps before the search: the block shows while there are any. */
  completed: T[]
  pendingMatches: T[]
  completedMatches: T[]
}

export interface OrderedSteps<T> {
  pending: T[]
  completed: T[]
}

/** The pending and the completed steps, each in order: what a search filters, kept while only the search changes. */
export function orderedSteps<T extends Pick<Step, 'position' | 'status'>>(steps: readonly T[]): OrderedSteps<T> {
  const sorted = byPosition(steps)
  return {
    pending: sorted.filter((s) => s.status !== 'done'),
    completed: sorted.filter((s) => s.status === 'done'),
  }
}

export function searchSteps<T extends Pick<Step, 'title'>>(ordered: OrderedSteps<T>, search: string): StepBlocks<T> {
  const query = stepQuery(search)
  return {
    completed: ordered.completed,
    pendingMatches: ordered.pending.filter((s) => matchesQuery(s, query)),
    completedMatches: ordered.completed.filter((s) => matchesQuery(s, query)),
  }
}

export function pageRows<T>(rows: readonly T[], first: number): T[] {
  return rows.slice(first, first + STEP_PAGE_SIZE)
}

/** The first row once the number of pending matches changed: back to the first page when past the end. */
export function firstRowAfter(first: number, pendingCount: number): number {
  return first >= pendingCount ? 0 : first
}

/** The first row of the page that shows the row at `index`. */
export function pageStartOf(index: number): number {
  return Math.floor(index / STEP_PAGE_SIZE) * STEP_PAGE_SIZE
}

/**
 * The row to take the focus once a row of the page went away: the one now
 * in its place, else the one now last on the page; null when the page is empty.
 */
export function rowAfterRemoval<T>(before: readonly T[], after: readonly T[], removed: T): T | null {
  const at = before.indexOf(removed)
  if (after.length === 0) return null
  return after[Math.min(Math.max(at, 0), after.length - 1)]
}
