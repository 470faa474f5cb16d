import { describe, expect, it } from 'vitest'
import { progressPercent } from './progress'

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
