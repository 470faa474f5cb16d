import { describe, expect, it } from 'vitest'
import type { StepStatus } from '../../../service/types'
import {
  byPosition,
  firstRowAfter,
  orderedSteps,
  pageRows,
  pageStartOf,
  rowAfterRemoval,
  searchSteps,
} from './stepRows'

const s = (title: string, position: number, status: StepStatus = 'todo') => ({ title, position, status })

describe('step list rules', () => {
  it('orders by position, keeping the given order of equal positions', () => {
    expect(byPosition([s('c', 2), s('a', 0), s('b1', 1), s('b2', 1)]).map((x) => x.title)).toEqual([
      'a',
      'b1',
      'b2',
      'c',
    ])
  })

  it.each([
    ['no search', '', ['Briefing', 'Layout'], ['Entrega', 'Revisão']],
    ['a case-insensitive search with spaces around', '  LAY ', ['Layout'], []],
    ['a search matching only completed steps', 'rev', [], ['Revisão']],
    ['a search matching nothing', 'xyz', [], []],
  ])('%s', (_, search, pending, completed) => {
    const steps = [s('Revisão', 3, 'done'), s('Layout', 1, 'doing'), s('Briefing', 0), s('Entrega', 2, 'done')]
    const blocks = searchSteps(orderedSteps(steps), search)
    expect(blocks.pendingMatches.map((x) => x.title)).toEqual(pending)
    expect(blocks.completedMatches.map((x) => x.title)).toEqual(completed)
    expect(blocks.completed).toHaveLength(2)
  })

  it('pages by six', () => {
    const rows = Array.from({ length: 7 }, (_, i) => i)
    expect(pageRows(rows, 0)).toEqual([0, 1, 2, 3, 4, 5])
    expect(pageRows(rows, 6)).toEqual([6])
  })

  it.each([
    ['still inside the list', 6, 8, 6],
    ['past the end: back to the first page, not the last', 6, 6, 0],
    ['no rows left', 0, 0, 0],
  ])('first row when %s', (_, first, count, expected) => expect(firstRowAfter(first, count)).toBe(expected))
})

describe('where the list goes after a row comes or goes', () => {
  it.each([
    [0, 0],
    [5, 0],
    [6, 6],
    [208, 204],
  ])('row %i stands on the page starting at %i', (index, first) => expect(pageStartOf(index)).toBe(first))

  it.each([
    ['the row now in its place', ['a', 'b', 'c'], ['a', 'c'], 'b', 'c'],
    ['the row now last, when the last one went', ['a', 'b', 'c'], ['a', 'b'], 'c', 'b'],
    ['the first row, when the first one went', ['a', 'b'], ['b'], 'a', 'b'],
    ['nothing, when the page is empty', ['a'], [], 'a', null],
  ])('the focus goes to %s', (_, before, after, removed, expected) =>
    expect(rowAfterRemoval(before, after, removed)).toBe(expected),
  )
})
