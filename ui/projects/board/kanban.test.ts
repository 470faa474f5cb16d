import { describe, expect, it } from 'vitest'
import type { StepStatus } from '../../../service/types'
import { boardOrder, buildColumns, columnNote, searchQuery, shownCards } from './kanban'
import { makeStep } from '../../testing/step'

const step = (id: string, status: StepStatus, position: number, title = id) => makeStep({ id, status, position, title })

describe('board columns', () => {
  const steps = [
    step('d1', 'done', 0),
    step('t2', 'todo', 5),
    step('g1', 'doing', 2),
    step('t1', 'todo', 1),
    step('t3', 'todo', 5), // same position as t2: keeps its given order
  ]

  it('sorts each status by position and keeps the very records', () => {
    const columns = buildColumns(steps)
    expect(columns.todo.map((s) => s.id)).toEqual(['t1', 't2', 't3'])
    expect(columns.doing.map((s) => s.id)).toEqual(['g1'])
    expect(columns.done.map((s) => s.id)).toEqual(['d1'])
    expect(columns.todo[0]).toBe(steps[3])
  })

  it.each(['constructor', '__proto__', 'hacked', 42, null])(
    'a step stored with status %j shows under "A fazer"',
    (status) => {
      const odd = step('x', status as StepStatus, 3)
      const columns = buildColumns([...steps, odd])
      expect(columns.todo.map((s) => s.id)).toEqual(['t1', 'x', 't2', 't3'])
      expect(columns.doing.map((s) => s.id)).toEqual(['g1'])
    },
  )

  it('orders all ids column by column, whatever the positions held before', () => {
    expect(boardOrder(buildColumns(steps))).toEqual(['t1', 't2', 't3', 'g1', 'd1'])
  })

  it('after a card moved from "A fazer" to the bottom of "Em andamento", todo first, then doing, then done', () => {
    const columns = buildColumns(steps)
    const [moved] = columns.todo.splice(0, 1)
    columns.doing.push(moved)
    expect(boardOrder(columns)).toEqual(['t2', 't3', 'g1', 't1', 'd1'])
  })

  it('has empty columns for a project without steps', () => {
    expect(buildColumns([])).toEqual({ todo: [], doing: [], done: [] })
  })
})

describe('search on the board', () => {
  const list = [step('a', 'todo', 0, 'Fundação'), step('b', 'todo', 1, 'Alvenaria'), step('c', 'todo', 2, 'Fundo')]

  it.each([
    ['', ['a', 'b', 'c']],
    ['   ', ['a', 'b', 'c']],
    ['  FUND ', ['a', 'c']],
    ['alv', ['b']],
    ['telhado', []],
  ])('%j shows %j', (text, ids) => {
    expect(shownCards(list, searchQuery(text)).map((s) => s.id)).toEqual(ids)
  })

  it.each([
    [0, '', 'arraste para cá'],
    [0, 'x', 'nenhuma etapa'],
    [2, '', null],
    [1, 'x', null],
  ])('%i cards shown for %j: note %j', (shown, query, note) => {
    expect(columnNote(shown, query)).toBe(note)
  })
})
