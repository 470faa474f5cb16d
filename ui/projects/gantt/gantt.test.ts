import { describe, expect, it } from 'vitest'
import type { Step } from '../../../service/types'
import {
  addDays,
  barClasses,
  barLabel,
  barTooltip,
  datedSteps,
  datesPatch,
  dragDates,
  dragDays,
  ganttBar,
  ganttRange,
  ganttTicks,
  keyReschedule,
  todayPct,
  undatedSteps,
  type DragMode,
} from './gantt'
import { makeStep } from '../../testing/step'

const step = (over: Partial<Step> = {}) =>
  makeStep({ title: 'Fundação', start_date: '2024-03-10', end_date: '2024-03-12', ...over })
const local = (y: number, m: number, d: number, h = 0) => new Date(y, m - 1, d, h)
const range = (totalDays: number) => ({
  startIso: '2024-01-01',
  endIso: addDays('2024-01-01', totalDays - 1),
  totalDays,
})

describe('one step from 10/03 to 12/03: range, ticks, bar and today', () => {
  const one = step()
  const r = ganttRange([one])!

  it('has a range with one margin day on each side', () => {
    expect(r).toEqual({ startIso: '2024-03-09', endIso: '2024-03-13', totalDays: 5 })
    expect(ganttTicks(r)).toEqual([
      { leftPct: 0, label: '09/03' },
      { leftPct: 20, label: '10/03' },
      { leftPct: 40, label: '11/03' },
      { leftPct: 60, label: '12/03' },
      { leftPct: 80, label: '13/03' },
    ])
  })

  it('places its bar at 20 % with 60 % width, labelled 10/03 – 12/03', () => {
    const bar = ganttBar(one, r, one.start_date!, one.end_date!, local(2024, 3, 1))
    expect(bar.leftPct).toBeCloseTo(20)
    expect(bar.widthPct).toBeCloseTo(60)
    expect(barLabel(bar.startIso, bar.endIso)).toBe('10/03 – 12/03')
  })

  it.each([
    [local(2024, 3, 11, 12), 50],
    [local(2024, 3, 9), 0],
    [local(2024, 3, 14), 100],
    [new Date(local(2024, 3, 9).getTime() - 1), null],
    [new Date(local(2024, 3, 14).getTime() + 1), null],
  ])('today at %s stands at %s %%', (now, pct) => {
    const at = todayPct(r, now)
    if (pct === null) expect(at).toBeNull()
    else expect(at).toBeCloseTo(pct)
  })
})

describe('ticks', () => {
  it.each([
    [3, 3, 1],
    [17, 17, 1],
    [18, 9, 2],
    [30, 10, 3],
    [100, 13, 8],
    [1, 1, 1],
  ])('%i days give %i ticks, %i days apart', (days, count, spacing) => {
    const ticks = ganttTicks(range(days))
    expect(ticks).toHaveLength(count)
    expect(ticks[1]?.leftPct ?? 100).toBeCloseTo(((ticks.length > 1 ? spacing : days) / days) * 100)
  })

  it('labels each tick with its own day across a month end', () => {
    const labels = ganttTicks({ startIso: '2024-02-27', endIso: '2024-03-02', totalDays: 5 }).map((t) => t.label)
    expect(labels).toEqual(['27/02', '28/02', '29/02', '01/03', '02/03'])
  })
})

describe('which steps get a bar', () => {
  const steps = [
    step({ id: 'late', start_date: '2024-05-01', end_date: '2024-05-03', position: 0 }),
    step({ id: 'no-end', end_date: null, position: 3 }),
    step({ id: 'early-b', start_date: '2024-01-02', end_date: '2024-02-01', position: 1 }),
    step({ id: 'none', start_date: null, end_date: null, position: 2 }),
    step({ id: 'early-a', start_date: '2024-01-02', end_date: '2024-01-05', position: 4 }),
  ]

  it('orders dated steps by start (ties keep their order) and undated ones by position', () => {
    expect(datedSteps(steps).map((s) => s.id)).toEqual(['early-b', 'early-a', 'late'])
    expect(undatedSteps(steps).map((s) => s.id)).toEqual(['none', 'no-end'])
  })

  it('spans from the earliest start to the latest end, plus the margins', () => {
    expect(ganttRange(datedSteps(steps))).toEqual({ startIso: '2024-01-01', endIso: '2024-05-04', totalDays: 125 })
    expect(ganttRange([])).toBeNull()
  })
})

describe('bars', () => {
  const r = { startIso: '2024-03-09', endIso: '2024-03-13', totalDays: 5 }
  const at = local(2024, 3, 11, 22) // 70 % of the 10th–12th span

  it.each([
    ['done, even when late', step({ status: 'done' }), ['bar', 'bar-done']],
    ['at 70 % of its span', step({ status: 'doing' }), ['bar', 'bar-deadline-red']],
    ['hardly begun', step({ start_date: '2024-03-11', end_date: '2024-03-30' }), ['bar', 'bar-todo']],
  ])('takes the deadline colour, else its status: %s', (_, s, classes) => {
    expect(
      barClasses(ganttBar(s, r, s.start_date!, s.end_date!, at), { canEdit: false, dragging: false, selected: false }),
    ).toEqual(classes)
  })

  it('adds draggable, dragging and selected', () => {
    const bar = ganttBar(step({ status: 'done' }), r, '2024-03-10', '2024-03-12', at)
    expect(barClasses(bar, { canEdit: true, dragging: true, selected: true })).toEqual([
      'bar',
      'bar-done',
      'draggable',
      'dragging',
      'selected',
    ])
  })

  it('is at least one day wide, even when its start lies after its end', () => {
    const bar = ganttBar(step(), r, '2024-03-12', '2024-03-10', at)
    expect(bar.widthPct).toBeCloseTo(20)
  })

  it.each([
    [true, 'Fundação (10/03 – 12/03) — clique para editar, arraste para reagendar'],
    [false, 'Fundação (10/03 – 12/03)'],
  ])('tooltip when canEdit=%s', (canEdit, text) => {
    expect(barTooltip('Fundação', '10/03 – 12/03', canEdit)).toBe(text)
  })
})

describe('drag arithmetic', () => {
  it.each([
    [40, 40, 1],
    [20, 40, 1], // half a day goes to the later date
    [-20, 40, 0],
    [-21, 40, -1],
    [19, 40, 0],
    [-100, 40, -2], // -2.5 days: the later date
    [-101, 40, -3],
  ])('%i px at %i px a day is %i days', (px, width, days) => {
    expect(dragDays(px, width)).toBe(days)
  })

  it.each<[DragMode, number, string, string]>([
    ['move', 1, '2024-03-11', '2024-03-13'],
    ['move', -30, '2024-02-09', '2024-02-11'],
    ['start', 1, '2024-03-11', '2024-03-12'],
    ['start', 5, '2024-03-12', '2024-03-12'],
    ['start', -2, '2024-03-08', '2024-03-12'],
    ['end', -2, '2024-03-10', '2024-03-10'],
    ['end', -3, '2024-03-10', '2024-03-10'],
    ['end', 20, '2024-03-10', '2024-04-01'],
  ])('%s by %i days gives %s – %s', (mode, days, startIso, endIso) => {
    expect(dragDates(mode, '2024-03-10', '2024-03-12', days)).toEqual({ startIso, endIso })
  })

  it.each([
    ['2024-03-11', '2024-03-13', { start_date: '2024-03-11', end_date: '2024-03-13' }],
    ['2024-03-10', '2024-03-10', { end_date: '2024-03-10' }],
    ['2024-03-10', '2024-03-12', null],
  ])('from 10/03–12/03 to %s–%s sends %j', (startIso, endIso, patch) => {
    expect(datesPatch('2024-03-10', '2024-03-12', startIso, endIso)).toEqual(patch)
  })
})

describe('rescheduling from the keyboard', () => {
  it.each([
    ['10/03–12/03', step(), 'ArrowRight', false, { start_date: '2024-03-11', end_date: '2024-03-13' }],
    ['10/03–12/03', step(), 'ArrowLeft', false, { start_date: '2024-03-09', end_date: '2024-03-11' }],
    ['10/03–12/03', step(), 'ArrowRight', true, { end_date: '2024-03-13' }],
    ['10/03–12/03', step(), 'ArrowLeft', true, { end_date: '2024-03-11' }],
    ['a one-day step', step({ end_date: '2024-03-10' }), 'ArrowLeft', true, null],
    ['10/03–12/03', step(), 'ArrowUp', false, null],
    ['an undated step', step({ start_date: null }), 'ArrowRight', false, null],
  ])('%s: %s shift=%s', (_, s, key, shift, patch) => {
    expect(keyReschedule(s, key, shift)).toEqual(patch)
  })
})
