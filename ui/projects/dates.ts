// Planned step dates: calendar-date texts (YYYY-MM-DD) read in the local
// calendar. These functions are the only place where the workspace turns
// such texts into dates, counts days, writes day labels and decides how
// urgent a step looks. None of them throws.
import type { Step } from '../../service/types'

export const DAY_MS = 86_400_000

export type DeadlineLevel = 'none' | 'green' | 'yellow' | 'red'

/** Local midnight of the text's day, or null when it cannot be read. Out-of-range days and months carry over. */
export function parseIsoDate(text: string | null | undefined): Date | null {
  if (!text) return null
  const [year, month, day] = text.split('-').slice(0, 3).map(readNumber)
  if (!year || !month || !day) return null
  return new Date(year, month - 1, day)
}

function readNumber(part: string | undefined): number {
  if (part === undefined || !/^\s*[+-]?\d+\s*$/.test(part)) return NaN
  return Number(part)
}

const two = (n: number) => String(n).padStart(2, '0')

/** The local calendar day of a date as YYYY-MM-DD; the time of day is dropped. */
export function toIsoDate(date: Date | null | undefined): string | null {
  if (!date || Number.isNaN(date.getTime())) return null
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`
}

/** Whole days from one date text to another (negative when earlier); 0 when either cannot be read. */
export function daysBetween(from: string | null | undefined, to: string | null | undefined): number {
  const a = parseIsoDate(from)
  const b = parseIsoDate(to)
  if (!a || !b) return 0
  // Rounding absorbs the 23- and 25-hour days of daylight-saving changes.
  return Math.round((b.getTime() - a.getTime()) / DAY_MS)
}

/** DD/MM of a date text, or the empty text. */
export function formatDayMonth(text: string | null | undefined): string {
  const date = parseIsoDate(text)
  return date ? `${two(date.getDate())}/${two(date.getMonth() + 1)}` : ''
}

type Dated = Pick<Step, 'status' | 'start_date' | 'end_date'>

/** How much of a step's planned span has gone by, as a colour level. */
export function deadlineLevel(step: Dated, now: Date = new Date()): DeadlineLevel {
  if (step.status === 'done' || !step.start_date || !step.end_date) return 'none'
  const start = parseIsoDate(step.start_date)
  const end = parseIsoDate(step.end_date)
  if (!start || !end) return 'none'
  const span = end.getTime() - start.getTime()
  const at = now.getTime()
  const share = span <= 0 ? (at >= end.getTime() ? 1 : 0) : (at - start.getTime()) / span
  if (share < 0.1) return 'none'
  if (share < 0.3) return 'green'
  if (share < 0.65) return 'yellow'
  return 'red'
}
