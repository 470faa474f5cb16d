import { describe, expect, it } from 'vitest'
import { countSteps, progressPercent } from './progress'

describe('progressPercent', () => {
  it.each([
    [1, 8, 13], // 12.5 rounds up
    [23, 40, 57], // 0.575 × 100 falls just below 57.5
    [0, 0, 0],
    [0, 7, 0],
    [7, 7, 100],
    [1, 3, 33],
    [2, 3, 67],
  ])('%i of %i gives %i', (done, total, percent) => {
    expect(progressPercent(done, total)).toBe(percent)
  })
})

describe('countSteps', () => {
  it('sums counts and weights, done ones apart', () => {
    expect(
      countSteps([
        { status: 'done', weight: 3 },
        { status: 'todo', weight: 2 },
        { status: 'doing', weight: 5 },
        { status: 'done', weight: 1 },
      ]),
    ).toEqual({ steps_count: 4, steps_done_count: 2, weight_total: 11, weight_done: 4 })
    expect(countSteps([])).toEqual({ steps_count: 0, steps_done_count: 0, weight_total: 0, weight_done: 0 })
  })
})
