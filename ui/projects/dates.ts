// Planned step dates: calendar-date texts (YYYY-MM-DD) read in the local
// calendar. These functions are the only place where the workspace turns
// such texts into dates, counts days, writes day labels and decides how
// urgent a step looks. None of them throws.
import type { Step } from '../../service/types'

export const DAY_MS = 86_400_000

export type DeadlineLevel = 'none' | 'green' | 'yellow' | 'red'

/** The calendar the workspace keeps dates in: years 1 to 9999. */
export const FIRST_YEAR = 1
export const LAST_YEAR = 9999

/**
 * Local midnight of a day; `month` counts from 0, and days and months out of
 * range carry over. Unlike `new Date(y, m, d)` it takes years 0 to 99 as
 * they are, not as 1900 to 1999.
 */
export function calendarDate(year: number, month: number, day: number): Date {
  const date = new Date(2000, 0, 1)
  date.setFullYear(year, month, day)
  return date
}

/** Whether a date falls between 1 January of year 1 and 31 December 9999. */
export function inCalendar(date: Date): boolean {
  const year = date.getFullYear()
  return year >= FIRST_YEAR && year <= LAST_YEAR
}

/**
 * Local midnight of the text's day, or null when it cannot be read or falls
 * outside years 1 to 9999. Out-of-range days and months carry over.
 */
export function parseIsoDate(text: string | null | undefined): Date | null {
  if (!text) return null
  const [year, month, day] = text.split('-').slice(0, 3).map(readNumber)
  if (!year || !month || !day) return null
  const date = calendarDate(year, month - 1, day)
  return inCalendar(date) ? date : null
}

function readNumber(part: string | undefined): number {
  if (part === undefined || !/^\s*[+-]?\d+\s*$/.test(part)) return NaN
  return Number(part)
}

const two = (n: number) => String(n).padStart(2, '0')

/**
 * The local calendar day of a date as YYYY-MM-DD, the year in four figures so
 * that texts compare in time order; the time of day is dropped. Null outside
 * years 1 to 9999: no such date is ever written.
 */
export function toIsoDate(date: Date | null | undefined): string | null {
  if (!date || Number.isNaN(date.getTime()) || !inCalendar(date)) return null
  return `${String(date.getFullYear()).padStart(4, '0')}-${two(date.getMonth() + 1)}-${two(date.getDate())}`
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
