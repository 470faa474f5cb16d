import { describe, expect, it } from 'vitest'
import { gridColumns, gridRows } from './gridRows'

describe('gridColumns', () => {
  it.each([
    [0, 1],
    [279, 1],
    [280, 1],
    [575, 1],
    [576, 2],
    [872, 3],
    [1200, 4],
    [Number.NaN, 1],
  ])('a width of %s px holds %s columns of at least 280 px with gaps of 16', (width, columns) => {
    expect(gridColumns(width, 280, 16)).toBe(columns)
  })
})

describe('gridRows', () => {
  it('cuts the items into rows of the column count, the last one shorter', () => {
    const rows = gridRows(['a', 'b', 'c', 'd', 'e'], 2, (x) => x)
    expect(rows.map((r) => r.items)).toEqual([['a', 'b'], ['c', 'd'], ['e']])
    expect(rows.map((r) => r.key)).toEqual(['a/2', 'c/2', 'e/1'])
  })

  it('gives no row for no items and one item a row for a column count below one', () => {
    expect(gridRows([], 3, String)).toEqual([])
    expect(gridRows([1, 2], 0, String).map((r) => r.items)).toEqual([[1], [2]])
  })
})
