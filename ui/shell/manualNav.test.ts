import { describe, expect, it } from 'vitest'
import { keyMove, nextIndex, prevIndex, slideCounter } from './manualNav'

describe('manual navigation', () => {
  it.each([
    [0, 9, 1, 8],
    [4, 9, 5, 3],
    [8, 9, 0, 7],
    [0, 1, 0, 0],
  ])('from %i of %i: next %i, previous %i', (index, count, next, prev) => {
    expect(nextIndex(index, count)).toBe(next)
    expect(prevIndex(index, count)).toBe(prev)
  })

  it('only the left and right arrow keys move', () => {
    expect(keyMove('ArrowRight')).toBe('next')
    expect(keyMove('ArrowLeft')).toBe('prev')
    for (const key of ['ArrowUp', 'ArrowDown', 'Enter', ' ', 'a']) expect(keyMove(key)).toBeNull()
  })

  it('counts from one', () => {
    expect(slideCounter(2, 9)).toBe('3 / 9')
  })
})
