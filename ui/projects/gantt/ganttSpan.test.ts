import { describe, expect, it } from 'vitest'
import type { Step } from '../../../service/types'
import GanttChart from './GanttChart.vue'
import { mountStepView, settle } from '../../testing/mount'
import { makeStep } from '../../testing/step'
import { ganttRange } from './gantt'
import { bandYears, shownDays, timeBand } from './ganttView'

// However long the range, the chart draws about as much as for a year: the
// head and the grid only the days near the view, the band months or years
// by the room there is, and the undated steps only the rows near the view.

const dated = (id: string, start: string, end: string): Step =>
  makeStep({ id, title: id, start_date: start, end_date: end })
const undated = (n: number): Step[] =>
  Array.from({ length: n }, (_, i) => makeStep({ id: `u${i}`, title: `Sem data ${i}`, position: i }))

const SPANS: [string, Step[]][] = [
  ['a year', [dated('a', '2026-01-01', '2026-03-01'), dated('b', '2026-10-01', '2026-12-31')]],
  ['1 000 years', [dated('a', '2026-03-05', '2026-03-10'), dated('b', '3026-03-01', '3026-03-05')]],
  ['9 000 years', [dated('a', '0001-01-01', '0001-01-05'), dated('b', '9000-03-01', '9999-12-31')]],
]

describe('a chart of any span', { timeout: 60_000 }, () => {
  it.each(SPANS)('over %s draws a bounded head at each scale', async (_, steps) => {
    const { w } = mountStepView(GanttChart, { props: { steps, canEdit: true } })
    await settle()
    for (const scale of ['Dias', 'Semanas', 'Meses', 'Projeto inteiro']) {
      await w
        .findAll('.gantt-scale button')
        .find((b) => b.text() === scale)!
        .trigger('click')
      await settle()
      expect(document.querySelectorAll('.month').length).toBeLessThanOrEqual(80)
      // "Dias" draws a tick a day near the view; past the longest track a day
      // may be a few pixels wide, so a view holds some hundreds of them, but
      // never more as the span grows.
      expect(document.querySelectorAll('.tick').length).toBeLessThanOrEqual(1000)
      expect(document.querySelectorAll('.grid-line').length).toBeLessThanOrEqual(1000)
      expect(document.querySelectorAll('.bar')).toHaveLength(2)
    }
  })

  it('draws 20 000 undated steps a window at a time, and counts them all', async () => {
    const { w } = mountStepView(GanttChart, { props: { steps: undated(20_000), canEdit: true } })
    await settle()
    expect(w.get('.undated-count').text()).toBe('20000')
    const rows = document.querySelectorAll('.undated-row')
    expect(rows.length).toBeGreaterThan(0)
    expect(rows.length).toBeLessThan(100)
    expect(rows[0].textContent).toContain('Sem data 0')
  })
})

describe('the band above the ticks', () => {
  const year = ganttRange([dated('a', '2025-03-01', '2026-03-31')])!
  const millennium = ganttRange([dated('a', '2026-03-05', '3026-03-05')])!

  it.each([
    ['14 months in 1 000 px: months', year, 1000, 0],
    ['14 months in 300 px: years', year, 300, 1],
    ['14 months in 600 px: months', year, 600, 0],
    ['1 000 years in 1 000 px: fifty years a span', millennium, 1000, 50],
    ['1 000 years at 4 px a day: months', millennium, millennium.totalDays * 4, 0],
  ])('%s', (_, range, trackPx, years) => expect(bandYears(range.totalDays, trackPx)).toBe(years))

  it('names groups of years by their first year, a multiple of the group', () => {
    const spans = timeBand(millennium, 1000, { from: 0, to: millennium.totalDays })
    expect(spans.slice(0, 3).map((s) => s.label)).toEqual(['2000', '2050', '2100'])
    expect(spans.at(-1)!.label).toBe('3000')
    expect(spans[0].leftPct).toBe(0)
    const end = spans.at(-1)!
    expect(end.leftPct + end.widthPct).toBeCloseTo(100, 9)
  })

  it('names only the months near the view of a long scrolling track', () => {
    const trackPx = millennium.totalDays * 4
    const shown = shownDays(millennium.totalDays, trackPx, trackPx / 2, 1000)
    const spans = timeBand(millennium, trackPx, shown)
    expect(spans.length).toBeLessThan(40)
    expect(spans.map((s) => s.label)).toContain('janeiro de 2526')
  })
})

describe('shownDays', () => {
  it.each([
    ['a track that fits the view', 100, 1000, 0, 1000, { from: 0, to: 100 }],
    ['the start of a long track', 10_000, 100_000, 0, 1000, { from: 0, to: 300 }],
    ['the middle of a long track', 10_000, 100_000, 50_400, 1000, { from: 4900, to: 5300 }],
    ['a little further on: the same days', 10_000, 100_000, 50_900, 1000, { from: 4900, to: 5300 }],
    ['the end of a long track', 10_000, 100_000, 99_000, 1000, { from: 9800, to: 10_000 }],
    ['a track not measured yet', 10_000, 0, 0, 1000, { from: 0, to: 10_000 }],
  ])('%s', (_, totalDays, trackPx, left, width, days) =>
    expect(shownDays(totalDays, trackPx, left, width)).toEqual(days),
  )
})
