// The part of a timeline that is drawn. Whatever the range (a week or nine
// thousand years), the head and the grid draw only the days in and near the
// view, and the band above the ticks names months while a month is wide
// enough to read, otherwise years or groups of years, so that the number of
// elements drawn depends on the width of the screen, not on the range.
import { DAY_MS, calendarDate, parseIsoDate } from '../dates'
import type { GanttRange } from './gantt'
import { monthBand, type DayWindow, type MonthSpan } from './ganttScale'

/**
 * The widest track drawn, in pixels. Browsers place elements only up to
 * about 33 million pixels; a longer timeline gets narrower days instead.
 */
export const MAX_TRACK_PX = 16_000_000

export function cappedTrack(px: number | null): number | null {
  return px === null ? null : Math.min(MAX_TRACK_PX, px)
}

/**
 * The days drawn for a view of `viewWidth` pixels scrolled `viewLeft` pixels
 * into a track of `trackPx`: the view plus one view's width on each side,
 * moved in steps of a view's width so that a small scroll draws the same.
 */
export function shownDays(totalDays: number, trackPx: number, viewLeft: number, viewWidth: number): DayWindow {
  if (trackPx <= 0 || viewWidth <= 0) return { from: 0, to: totalDays }
  const dayPx = trackPx / totalDays
  const step = Math.floor(Math.max(0, viewLeft) / viewWidth) * viewWidth
  const from = Math.max(0, Math.floor((step - viewWidth) / dayPx))
  const to = Math.min(totalDays, Math.ceil((step + 3 * viewWidth) / dayPx))
  return { from, to }
}

/** The narrowest a month is drawn in the band (its name then cut), in pixels. */
export const MIN_MONTH_PX = 24
/** The narrowest a span of years is drawn, in pixels: room for a year's four figures. */
export const MIN_YEARS_PX = 48

const YEAR_GROUPS = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000]

/** The years one span of the band covers, or 0 when a month is wide enough to have its own. */
export function bandYears(totalDays: number, trackPx: number): number {
  const dayPx = trackPx / totalDays
  if (dayPx * 28 >= MIN_MONTH_PX) return 0
  return YEAR_GROUPS.find((years) => years * 365 * dayPx >= MIN_YEARS_PX) ?? YEAR_GROUPS[YEAR_GROUPS.length - 1]
}

/** A span of years is named by its first year (there is no year 0). */
export const yearsLabel = (first: number) => String(Math.max(1, first))

/**
 * The band above the ticks for the days `shown` of a track of `trackPx`:
 * the months when a month is at least MIN_MONTH_PX wide, otherwise years or
 * groups of 2, 5, 10… years starting at a multiple of their size, each named
 * by its first year.
 */
export function timeBand(range: GanttRange, trackPx: number, shown: DayWindow): MonthSpan[] {
  const years = bandYears(range.totalDays, trackPx)
  if (years === 0) return monthBand(range, shown)
  const start = parseIsoDate(range.startIso)
  if (!start) return []
  const offsetOf = (date: Date) => Math.round((date.getTime() - start.getTime()) / DAY_MS)
  const end = Math.min(range.totalDays, shown.to)
  const firstShown = calendarDate(start.getFullYear(), start.getMonth(), start.getDate() + Math.max(0, shown.from))
  const spans: MonthSpan[] = []
  for (let year = Math.floor(firstShown.getFullYear() / years) * years; ; year += years) {
    const from = Math.max(0, offsetOf(calendarDate(year, 0, 1)))
    if (from >= end) break
    const to = Math.min(range.totalDays, offsetOf(calendarDate(year + years, 0, 1)))
    spans.push({
      label: yearsLabel(year),
      year,
      leftPct: (from / range.totalDays) * 100,
      widthPct: ((to - from) / range.totalDays) * 100,
    })
  }
  return spans
}
