import { describe, expect, it } from 'vitest'
import { ganttRange } from './gantt'
import { bandLabels, fittedMonthLabel } from './ganttMonths'
import { monthBand, type MonthSpan } from './ganttScale'
import { makeStep } from '../../testing/step'

const SEPTEMBER: MonthSpan = { label: 'setembro de 2026', year: 2026, month: 8, leftPct: 0, widthPct: 100 }

describe('fittedMonthLabel', () => {
  it.each([
    [400, 'setembro de 2026'],
    [130, 'setembro de 2026'],
    [90, 'set. 2026'],
    [45, 'set.'],
    [20, ''],
  ])('in %i px September 2026 reads "%s"', (px, label) => {
    expect(fittedMonthLabel(SEPTEMBER, px)).toBe(label)
  })

  it.each([
    [1, 'fev.'],
    [4, 'mai.'],
    [11, 'dez.'],
  ])('month %i shortens to "%s"', (month, short) => {
    expect(fittedMonthLabel({ label: 'x'.repeat(40), year: 2026, month }, 90)).toBe(`${short} 2026`)
  })
})

describe('bandLabels', () => {
  // July to October 2026 at "Meses" (4 px a day): 30 June and 1 November are the margin days.
  const range = ganttRange([makeStep({ start_date: '2026-07-01', end_date: '2026-10-31' })])!
  const band = monthBand(range)
  const trackPx = range.totalDays * 4
  const texts = (viewLeft: number) => bandLabels(band, trackPx, viewLeft).map((l) => l.text)

  it('names each month in the room it has: September, of 120 px, shortened', () => {
    expect(texts(0)).toEqual(['', 'julho de 2026', 'agosto de 2026', 'set. 2026', 'outubro de 2026', ''])
  })

  it.each([
    // Scrolled into October (372 to 496 px): named from the edge in what is left.
    [374, 'outubro de 2026', 2],
    [400, 'out. 2026', 28],
    [440, 'out.', 68],
    [480, '', 108],
  ])('scrolled %i px, the month at the left edge reads "%s" from the edge', (viewLeft, text, offset) => {
    const labels = bandLabels(band, trackPx, viewLeft)
    expect(labels[4].text).toBe(text)
    expect(labels[4].offsetPx).toBeCloseTo(offset)
    // The months scrolled past are not named.
    expect(labels[1].text).toBe('')
  })

  it('gives the full names while the track is not measured', () => {
    expect(bandLabels(band, 0, 0).map((l) => l.text)).toEqual(band.map((m) => m.label))
  })
})
