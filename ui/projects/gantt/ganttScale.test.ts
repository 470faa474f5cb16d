import { describe, expect, it } from 'vitest'
import { barLabel, ganttRange, ganttTicks } from './gantt'
import {
  DAY_PX,
  defaultScale,
  labelFits,
  monthBand,
  monthLabel,
  scaleTicks,
  trackWidthPx,
  zoomed,
  type GanttScale,
} from './ganttScale'
import type { Step } from '../../../service/types'

const step = (start: string, end: string): Step => ({
  id: start,
  project_id: 'p',
  title: 't',
  description: null,
  weight: 1,
  status: 'todo',
  position: 0,
  start_date: start,
  end_date: end,
})
const rangeOf = (start: string, end: string) => ganttRange([step(start, end)])!

// 14 months across two years: 2025-02-28 to 2026-04-01 with the margin days.
const LONG = rangeOf('2025-03-01', '2026-03-31')

/** The days between one column's start and the next's, for every column. */
const columnDays = (scale: GanttScale) => {
  const days = scaleTicks(LONG, scale).map((t) => Math.round((t.leftPct * LONG.totalDays) / 100))
  return days.slice(1).map((d, i) => d - days[i])
}

describe('scaleTicks', () => {
  // Each scale is what its name says: a day, a week, a month a column, with
  // a fixed width a day; the fitted overview has a name of its own.
  it.each([
    ['day', [1], DAY_PX.day],
    ['week', [7], DAY_PX.week],
    ['month', [28, 30, 31], DAY_PX.month],
  ] as const)('at %s every column is %j days, %i px a day', (scale, spans, dayPx) => {
    // The first column runs from the range's first day to the first whole week or month.
    const columns = columnDays(scale).slice(1)
    expect(columns.length).toBeGreaterThan(10)
    expect(columns.every((days) => (spans as readonly number[]).includes(days))).toBe(true)
    expect(trackWidthPx(LONG, scale)).toBe(LONG.totalDays * dayPx)
  })

  it('fits the whole range into the window with the timeline ticks at "Projeto inteiro"', () => {
    expect(scaleTicks(LONG, 'fit')).toEqual(ganttTicks(LONG))
    expect(trackWidthPx(LONG, 'fit')).toBeNull()
  })

  it('labels the columns of "Dias" with the day of the month, across a leap day', () => {
    expect(scaleTicks(rangeOf('2024-02-28', '2024-03-02'), 'day').map((t) => t.label)).toEqual([
      '27',
      '28',
      '29',
      '1',
      '2',
      '3',
    ])
  })

  it.each([
    // 2024-03-09 is a Saturday: the next week starts on Sunday the 10th.
    ['week', '2024-03-10', '2024-03-30', ['09/03', '10/03', '17/03', '24/03', '31/03']],
    // A range that starts on a Sunday has no extra tick at its start.
    ['week', '2024-03-04', '2024-03-15', ['03/03', '10/03']],
    ['month', '2024-01-20', '2024-04-02', ['19/01', '01/02', '01/03', '01/04']],
    ['month', '2024-03-10', '2024-03-12', ['09/03']],
  ] as const)('%s ticks from %s to %s', (scale, start, end, labels) => {
    const range = rangeOf(start, end)
    const ticks = scaleTicks(range, scale)
    expect(ticks.map((t) => t.label)).toEqual(labels)
    expect(ticks[0].leftPct).toBe(0)
    expect(ticks.every((t) => t.leftPct >= 0 && t.leftPct < 100)).toBe(true)
  })

  it('puts one tick a month across a year boundary and a leap February', () => {
    const ticks = scaleTicks(rangeOf('2023-12-15', '2024-03-15'), 'month')
    expect(ticks.map((t) => t.label)).toEqual(['14/12', '01/01', '01/02', '01/03'])
    // 2023-12-14 + 18 days is 01/01, + 49 is 01/02, + 78 (29 days in February) is 01/03.
    const days = ganttRange([step('2023-12-15', '2024-03-15')])!.totalDays
    expect(ticks.map((t) => Math.round((t.leftPct * days) / 100))).toEqual([0, 18, 49, 78])
  })
})

describe('monthBand', () => {
  it('names every month of a long range with its year, cut to the range', () => {
    const band = monthBand(LONG)
    expect(band).toHaveLength(15)
    expect(band[0].label).toBe('fevereiro de 2025')
    expect(band[1].label).toBe('março de 2025')
    expect(band[10].label).toBe('dezembro de 2025')
    expect(band[11].label).toBe('janeiro de 2026')
    expect(band[14].label).toBe('abril de 2026')
    // The range's first day is 28 February and its last 1 April: one day each.
    expect(band[0].widthPct).toBeCloseTo((1 / LONG.totalDays) * 100)
    expect(band[14].widthPct).toBeCloseTo((1 / LONG.totalDays) * 100)
    expect(band.reduce((sum, s) => sum + s.widthPct, 0)).toBeCloseTo(100)
    band.slice(1).forEach((s, i) => expect(s.leftPct).toBeCloseTo(band[i].leftPct + band[i].widthPct))
  })

  it('has one month for a range within one month', () => {
    expect(monthBand(rangeOf('2024-03-10', '2024-03-12'))).toEqual([
      { label: 'março de 2024', year: 2024, month: 2, leftPct: 0, widthPct: 100 },
    ])
  })

  it.each([
    [0, 2026, 'janeiro de 2026'],
    [2, 2026, 'março de 2026'],
    [11, 1999, 'dezembro de 1999'],
  ])('month %i of %i is "%s"', (month, year, label) => {
    expect(monthLabel(year, month)).toBe(label)
  })
})

describe('zoom', () => {
  it.each([
    ['day', -1, 'week'],
    ['week', -1, 'month'],
    ['month', -1, 'fit'],
    ['fit', -1, 'fit'],
    ['fit', 1, 'month'],
    ['month', 1, 'week'],
    ['week', 1, 'day'],
    ['day', 1, 'day'],
  ] as [GanttScale, 1 | -1, GanttScale][])('%s zoomed by %i is %s', (from, direction, to) => {
    expect(zoomed(from, direction)).toBe(to)
  })

  it.each([
    ['no range', 'day', null],
    ['3 days', 'day', rangeOf('2024-03-10', '2024-03-12')],
    ['six weeks', 'day', rangeOf('2024-03-01', '2024-04-09')],
    ['seven weeks', 'week', rangeOf('2024-03-01', '2024-04-18')],
    ['14 months', 'week', LONG],
    ['three years', 'month', rangeOf('2024-01-01', '2026-12-31')],
  ] as const)('a chart of %s opens at %s', (_, scale, range) => {
    expect(defaultScale(range)).toBe(scale)
  })
})

describe('labelFits', () => {
  const label = barLabel('2024-03-10', '2024-03-12')
  it.each([
    // A 3-day bar of a 14-month chart 900 px wide: about 6 px.
    [(3 / 400) * 100, 900, false, false],
    // The same bar at "Semanas": 36 px.
    [(3 / 400) * 100, 400 * 12, false, false],
    // 15 days at "Semanas": 180 px.
    [(15 / 400) * 100, 400 * 12, false, true],
    // A 3-day bar of a 5-day chart 900 px wide: 540 px.
    [60, 900, true, true],
    // 95 px holds the dates but not the done check as well.
    [10.5, 900, false, true],
    [10.5, 900, true, false],
  ])('%s%% of %s px, check %s: fits %s', (widthPct, trackPx, withCheck, fits) => {
    expect(labelFits(widthPct, trackPx, label, withCheck)).toBe(fits)
  })
})
