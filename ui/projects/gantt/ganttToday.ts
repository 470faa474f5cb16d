// Where the chart opens, and where "Hoje" goes: today's column and the rows
// of the steps under way today.
import type { Step } from '../../../service/types'

/**
 * The row to bring into view on `todayIso`, among dated steps in row order
 * (by start date): the first step running that day, else the first to start
 * after it, else (all of them over) the last; -1 without rows.
 */
export function todayRow(dated: readonly Step[], todayIso: string): number {
  const running = dated.findIndex((step) => step.start_date! <= todayIso && todayIso <= step.end_date!)
  if (running >= 0) return running
  const next = dated.findIndex((step) => step.start_date! > todayIso)
  return next >= 0 ? next : dated.length - 1
}
