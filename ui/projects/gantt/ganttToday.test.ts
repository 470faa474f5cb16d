import { describe, expect, it } from 'vitest'
import { datedSteps } from './gantt'
import { todayRow } from './ganttToday'
import { makeStep } from '../../testing/step'

// Rows in start order: a long step over the whole month, then short ones.
const rows = datedSteps([
  makeStep({ id: 'a', start_date: '2026-03-02', end_date: '2026-03-04' }),
  makeStep({ id: 'b', start_date: '2026-03-10', end_date: '2026-03-12' }),
  makeStep({ id: 'c', start_date: '2026-03-01', end_date: '2026-03-31' }),
  makeStep({ id: 'd', start_date: '2026-03-20', end_date: '2026-03-20' }),
])

describe('todayRow', () => {
  it.each([
    // The first row running that day, even when it started long before.
    ['2026-03-11', 'c'],
    ['2026-03-03', 'c'],
    ['2026-03-01', 'c'],
    // Before every step: the first to start.
    ['2026-02-10', 'c'],
    // After every step: the last row.
    ['2026-04-01', 'd'],
  ])('on %s brings the row of %s', (today, id) => {
    expect(rows[todayRow(rows, today)].id).toBe(id)
  })

  it('goes to the next step to start when none runs that day', () => {
    const apart = datedSteps([
      makeStep({ id: 'past', start_date: '2026-01-05', end_date: '2026-01-09' }),
      makeStep({ id: 'next', start_date: '2026-05-04', end_date: '2026-05-08' }),
      makeStep({ id: 'later', start_date: '2026-06-01', end_date: '2026-06-05' }),
    ])
    expect(apart[todayRow(apart, '2026-03-11')].id).toBe('next')
    expect(todayRow([], '2026-03-11')).toBe(-1)
  })
})
