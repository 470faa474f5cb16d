// The timeline at four scales. "Dias", "Semanas" and "Meses" give each day
// a fixed width, so that a long range scrolls sideways, and put a column
// (a tick) at each day, at each week's first day or at each month's first
// day. "Projeto inteiro" fits the whole range into the width the chart has,
// with the evenly spaced ticks of the timeline. Above the ticks a band names
// the month and year of every month the range touches. Positions stay
// percentages of the track, so bars and today's line are placed alike at
// every scale.
import { DAY_MS, calendarDate, formatDayMonth, parseIsoDate } from '../dates'
import { addDays, ganttTicks, type GanttRange, type GanttTick } from './gantt'

export type GanttScale = 'day' | 'week' | 'month' | 'fit'

/** From the finest to the coarsest: Ctrl+plus moves left, Ctrl+minus right. */
export const GANTT_SCALES: readonly { value: GanttScale; label: string }[] = [
  { value: 'day', label: 'Dias' },
  { value: 'week', label: 'Semanas' },
  { value: 'month', label: 'Meses' },
  { value: 'fit', label: 'Projeto inteiro' },
]

/** The width of one day in pixels at the scales that scroll: 32 px a day, 84 px a week, about 120 px a month. */
export const DAY_PX: Record<Exclude<GanttScale, 'fit'>, number> = { day: 32, week: 12, month: 4 }

/** Weeks start on Sunday, as in the date pickers. */
const WEEK_START = 0

const MONTHS = [
  'janeiro',
  'fevereiro',
  'março',
  'abril',
  'maio',
  'junho',
  'julho',
  'agosto',
  'setembro',
  'outubro',
  'novembro',
  'dezembro',
]

/** "março de 2026"; `month` counts from 0. */
export function monthLabel(year: number, month: number): string {
  return `${MONTHS[month]} de ${year}`
}

/** The next scale towards days (+1, zoom in) or towards months (−1, zoom out); the same at either end. */
export function zoomed(scale: GanttScale, direction: 1 | -1): GanttScale {
  const i = GANTT_SCALES.findIndex((s) => s.value === scale)
  const next = Math.min(GANTT_SCALES.length - 1, Math.max(0, i - direction))
  return GANTT_SCALES[next].value
}

/** The track's width in pixels at a scrolling scale; null at "Projeto inteiro", whose track takes the width there is. */
export function trackWidthPx(range: GanttRange, scale: GanttScale): number | null {
  return scale === 'fit' ? null : range.totalDays * DAY_PX[scale]
}

/**
 * The scale a project's chart opens at until its user picks one: a column a
 * day for up to six weeks, a week for up to two years, a month beyond.
 */
export function defaultScale(range: GanttRange | null): GanttScale {
  const days = range?.totalDays ?? 0
  return days <= 42 ? 'day' : days <= 731 ? 'week' : 'month'
}

const tickAt = (range: GanttRange, offset: number): GanttTick => ({
  leftPct: (offset / range.totalDays) * 100,
  label: formatDayMonth(addDays(range.startIso, offset)),
})

/** Day offsets `from` (inclusive) to `to` (exclusive) of a range: the part of the timeline drawn. */
export interface DayWindow {
  from: number
  to: number
}

const wholeRange = (range: GanttRange): DayWindow => ({ from: 0, to: range.totalDays })

/**
 * The ticks of a scale: at "Projeto inteiro" those of the timeline; at "Dias"
 * one a day, labelled with the day of the month (the band above names the
 * month); otherwise one at the range's first day and one at the first day of
 * each later week or month. Only those within `shown` (the whole range by
 * default), so a long range costs no more than what is in view.
 */
export function scaleTicks(range: GanttRange, scale: GanttScale, shown = wholeRange(range)): GanttTick[] {
  if (scale === 'fit') return ganttTicks(range)
  const start = parseIsoDate(range.startIso)
  if (!start) return []
  const to = Math.min(range.totalDays, shown.to)
  if (scale === 'day') {
    const days: GanttTick[] = []
    for (let offset = Math.max(0, shown.from); offset < to; offset++)
      days.push({
        leftPct: (offset / range.totalDays) * 100,
        label: String(calendarDate(start.getFullYear(), start.getMonth(), start.getDate() + offset).getDate()),
      })
    return days
  }
  const ticks = shown.from <= 0 ? [tickAt(range, 0)] : []
  if (scale === 'week') {
    const first = (WEEK_START - start.getDay() + 7) % 7 || 7
    const skipped = Math.max(0, Math.ceil((shown.from - first) / 7))
    for (let offset = first + skipped * 7; offset < to; offset += 7) ticks.push(tickAt(range, offset))
  } else {
    for (let m = Math.max(1, monthsTo(start, shown.from)); ; m++) {
      const offset = dayOffset(start, calendarDate(start.getFullYear(), start.getMonth() + m, 1))
      if (offset >= to) break
      if (offset >= shown.from) ticks.push(tickAt(range, offset))
    }
  }
  return ticks
}

/** Whole months from the month of `start` to the month holding the day `offset` days later. */
function monthsTo(start: Date, offset: number): number {
  if (offset <= 0) return 0
  const day = calendarDate(start.getFullYear(), start.getMonth(), start.getDate() + offset)
  return (day.getFullYear() - start.getFullYear()) * 12 + day.getMonth() - start.getMonth()
}

export interface MonthSpan {
  label: string
  year: number
  /** From 0 (January); absent for a span of one or more whole years. */
  month?: number
  leftPct: number
  widthPct: number
}

/** One span for every month the range touches (within `shown`, the whole range by default), cut to the range. */
export function monthBand(range: GanttRange, shown = wholeRange(range)): MonthSpan[] {
  const start = parseIsoDate(range.startIso)
  if (!start) return []
  const spans: MonthSpan[] = []
  const end = Math.min(range.totalDays, shown.to)
  for (let m = monthsTo(start, shown.from); ; m++) {
    const first = calendarDate(start.getFullYear(), start.getMonth() + m, 1)
    const from = Math.max(0, dayOffset(start, first))
    if (from >= end) break
    const next = calendarDate(first.getFullYear(), first.getMonth() + 1, 1)
    const to = Math.min(range.totalDays, dayOffset(start, next))
    spans.push({
      label: monthLabel(first.getFullYear(), first.getMonth()),
      year: first.getFullYear(),
      month: first.getMonth(),
      leftPct: (from / range.totalDays) * 100,
      widthPct: ((to - from) / range.totalDays) * 100,
    })
  }
  return spans
}

// Rounding absorbs the 23- and 25-hour days of daylight-saving changes.
const dayOffset = (start: Date, date: Date) => Math.round((date.getTime() - start.getTime()) / DAY_MS)

// A bar's text is .7rem (9.8 px at the page's 14 px) in figures of one
// width; the widest such figure or sign is under 0.62 em. The bar keeps
// .4rem each side, and a done bar's check takes .7rem and .25rem more.
const CHAR_PX = 9.8 * 0.62
const PADDING_PX = 2 * 0.4 * 14
const CHECK_PX = (0.7 + 0.25) * 14

/** Whether a bar of `widthPct` of a `trackPx` track shows `label` whole; a label that does not fit is left out. */
export function labelFits(widthPct: number, trackPx: number, label: string, withCheck: boolean): boolean {
  const barPx = (widthPct / 100) * trackPx
  return barPx >= PADDING_PX + label.length * CHAR_PX + (withCheck ? CHECK_PX : 0)
}

// The scale chosen for each project, kept while the page lives.
const chosen = new Map<string, GanttScale>()

/** The scale last chosen for a project while the page lives, if any. */
export function rememberedScale(projectId: string): GanttScale | null {
  return chosen.get(projectId) ?? null
}

export function rememberScale(projectId: string, scale: GanttScale): void {
  chosen.set(projectId, scale)
}

/** The name column's width in pixels: at least 8rem, at most 30rem. */
export const NAME_WIDTH = { initial: 11 * 14, min: 8 * 14, max: 30 * 14, step: 16 }

export function clampNameWidth(px: number): number {
  return Math.round(Math.min(NAME_WIDTH.max, Math.max(NAME_WIDTH.min, px)))
}
