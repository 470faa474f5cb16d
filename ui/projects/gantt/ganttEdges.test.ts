import { describe, expect, it } from 'vitest'
import type { Step } from '../../../service/types'
import { makeStep } from '../../testing/step'
import {
  addDays,
  datedSteps,
  dragDates,
  ganttBar,
  ganttRange,
  keyReschedule,
  undatedSteps,
  type DragMode,
} from './gantt'
import { monthBand, scaleTicks } from './ganttScale'

// The chart at the edges of the calendar (years 1 to 9999) and with dates it
// cannot read.

const bar = (id: string, start: string | null, end: string | null, position = 0): Step =>
  makeStep({ id, title: id, start_date: start, end_date: end, position })

describe('years 1 to 99 are those years, not 1900 to 1999', () => {
  it.each([
    ['0001-01-01', 1, '0001-01-02'],
    ['0001-01-01', -1, '0001-01-01'],
    ['0026-03-05', 30, '0026-04-04'],
    ['0099-12-31', 1, '0100-01-01'],
    ['0004-02-28', 1, '0004-02-29'], // year 4 is a leap year; 1904 too, but 1900 + 0 was not
    ['0100-02-28', 1, '0100-03-01'],
  ])('%s plus %i days is %s', (from, days, to) => expect(addDays(from, days)).toBe(to))

  it('→ on a bar from 0001-01-01 stores 0001-01-02', () => {
    expect(keyReschedule(bar('a', '0001-01-01', '0001-01-03'), 'ArrowRight', false)).toEqual({
      start_date: '0001-01-02',
      end_date: '0001-01-04',
    })
  })

  it('names the months of year 1 in the band and puts their ticks a month apart', () => {
    const range = ganttRange([bar('a', '0001-01-01', '0001-03-10')])!
    expect(range).toEqual({ startIso: '0001-01-01', endIso: '0001-03-11', totalDays: 70 })
    expect(monthBand(range).map((m) => m.label)).toEqual(['janeiro de 1', 'fevereiro de 1', 'março de 1'])
    expect(scaleTicks(range, 'month').map((t) => t.label)).toEqual(['01/01', '01/02', '01/03'])
  })
})

describe('nothing moves past 9999-12-31 or before 0001-01-01', () => {
  it.each([
    ['→ on a bar ending on the last day', '9999-12-20', '9999-12-31', 'ArrowRight', false, null],
    ['Shift+→ on a bar ending on the last day', '9999-12-20', '9999-12-31', 'ArrowRight', true, null],
    ['→ on a one-day bar on the last day', '9999-12-31', '9999-12-31', 'ArrowRight', false, null],
    [
      '→ a day before the edge',
      '9999-12-29',
      '9999-12-30',
      'ArrowRight',
      false,
      { start_date: '9999-12-30', end_date: '9999-12-31' },
    ],
    ['← on a bar starting on the first day', '0001-01-01', '0001-01-05', 'ArrowLeft', false, null],
    [
      'Shift+← on a bar starting on the first day',
      '0001-01-01',
      '0001-01-05',
      'ArrowLeft',
      true,
      { end_date: '0001-01-04' },
    ],
  ])('%s', (_, start, end, key, shift, patch) => {
    expect(keyReschedule(bar('a', start, end), key, shift)).toEqual(patch)
  })

  it.each<[DragMode, string, string, number, string, string]>([
    ['move', '9999-12-20', '9999-12-25', 400, '9999-12-26', '9999-12-31'],
    ['move', '0001-01-03', '0001-01-10', -400, '0001-01-01', '0001-01-08'],
    ['move', '9999-12-25', '9999-12-20', 400, '9999-12-31', '9999-12-26'], // end before start: the start is the later edge
    ['end', '9999-12-20', '9999-12-25', 400, '9999-12-20', '9999-12-31'],
    ['start', '0001-01-03', '0001-01-10', -400, '0001-01-01', '0001-01-10'],
  ])('a %s drag from %s–%s by %i days stops at the edge, keeping the bar whole', (mode, s, e, days, start, end) => {
    expect(dragDates(mode, s, e, days)).toEqual({ startIso: start, endIso: end })
  })

  it('ends the band and the ticks at the last month of year 9999', () => {
    const range = ganttRange([bar('a', '9999-10-15', '9999-12-31')])!
    expect(range).toEqual({ startIso: '9999-10-14', endIso: '9999-12-31', totalDays: 79 })
    expect(monthBand(range).map((m) => m.label)).toEqual(['outubro de 9999', 'novembro de 9999', 'dezembro de 9999'])
    expect(scaleTicks(range, 'month')).toHaveLength(3)
  })
})

describe('dates the chart cannot read, and an end before the start', () => {
  const steps = [
    bar('good', '2026-03-10', '2026-03-12', 0),
    bar('slashes', '2026/03/05', '2026-03-20', 1),
    bar('late', '2026-03-14', '2026-03-16', 2),
    bar('past the calendar', '9999-12-31', '10000-01-01', 3),
    bar('reversed', '2026-03-18', '2026-03-15', 4),
    bar('no end', '2026-03-01', null, 5),
  ]
  const dated = datedSteps(steps)
  const range = ganttRange(dated)!

  it('leaves a step with an unreadable date among the undated ones', () => {
    expect(dated.map((s) => s.id)).toEqual(['good', 'late', 'reversed'])
    expect(undatedSteps(steps).map((s) => s.id)).toEqual(['slashes', 'past the calendar', 'no end'])
  })

  it('spans the readable dates only, counting a reversed bar from its start', () => {
    expect(range).toEqual({ startIso: '2026-03-09', endIso: '2026-03-19', totalDays: 11 })
  })

  it('draws every bar inside the track, the reversed one a day wide at its start', () => {
    const bars = dated.map((s) => ganttBar(s, range, s.start_date!, s.end_date!))
    for (const b of bars) {
      expect(b.leftPct).toBeGreaterThanOrEqual(0)
      expect(b.widthPct).toBeGreaterThan(0)
      expect(b.leftPct + b.widthPct).toBeLessThanOrEqual(100 + 1e-9)
    }
    const reversed = bars.find((b) => b.step.id === 'reversed')!
    expect([reversed.leftPct, reversed.widthPct]).toEqual([(9 / 11) * 100, (1 / 11) * 100])
  })
})
