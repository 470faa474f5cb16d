// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { byName, byPosition, newestFirst } from './order'
import { nextPosition, reorderByIds } from './positions'
import { countSteps, isCompleted, projectWithSteps, summarizeProject, summarizeTemplate } from './records'
import type { Client, Project, Step, StepStatus } from './types'

const step = (id: string, status: StepStatus, weight = 1, position = 0): Step => ({
  id,
  project_id: 'p',
  title: id,
  description: null,
  weight,
  status,
  position,
  start_date: null,
  end_date: null,
})

const project = (steps: Step[], extra: Partial<Project> = {}): Project => ({
  id: 'p',
  name: 'P',
  description: null,
  nota_fiscal: null,
  client_id: null,
  template_id: null,
  created_at: '2026-01-01T00:00:00.000Z',
  steps,
  ...extra,
})

const client: Client = { id: 'c1', name: 'ACME', doc: null, email: null, created_at: '2026-01-01T00:00:00.000Z' }

describe('isCompleted', () => {
  it.each([
    ['no steps', [], false],
    ['all done', ['done', 'done'], true],
    ['one doing', ['done', 'doing'], false],
    ['one todo', ['todo'], false],
  ] as const)('%s', (_name, statuses, expected) => {
    expect(isCompleted(project(statuses.map((s, i) => step(`s${i}`, s))))).toBe(expected)
  })
})

describe('summarizeProject', () => {
  it('counts steps and weights and names the client, fields in order', () => {
    const s = summarizeProject(project([step('a', 'done', 3), step('b', 'todo', 2)], { client_id: 'c1' }), [client])
    expect(Object.keys(s)).toEqual([
      'id',
      'name',
      'description',
      'nota_fiscal',
      'client_id',
      'client_name',
      'template_id',
      'created_at',
      'steps_count',
      'steps_done_count',
      'weight_total',
      'weight_done',
    ])
    expect(s).toMatchObject({
      client_name: 'ACME',
      steps_count: 2,
      steps_done_count: 1,
      weight_total: 5,
      weight_done: 3,
    })
  })

  it.each([
    ['a removed client', 'gone'],
    ['an empty client id', ''],
    ['no client', null],
  ])('gives client_name null for %s', (_name, clientId) => {
    expect(summarizeProject(project([], { client_id: clientId }), [client]).client_name).toBeNull()
  })

  it('reads a missing nota_fiscal and missing dates as null', () => {
    const old = project([step('a', 'todo')]) as any
    delete old.nota_fiscal
    delete old.steps[0].start_date
    delete old.steps[0].end_date
    const full = projectWithSteps(old, [])
    expect(full.nota_fiscal).toBeNull()
    expect(full.steps[0]).toMatchObject({ start_date: null, end_date: null })
  })

  it('gives copies: changing them changes nothing stored', () => {
    const p = project([step('a', 'todo')])
    const full = projectWithSteps(p, [])
    full.steps[0].title = 'changed'
    expect(p.steps[0].title).toBe('a')
  })
})

describe('summarizeTemplate', () => {
  it('counts the steps', () => {
    expect(summarizeTemplate({ id: 't', name: 'T', description: null, created_at: 'x', steps: [] })).toEqual({
      id: 't',
      name: 'T',
      description: null,
      created_at: 'x',
      steps_count: 0,
    })
  })
})

describe('orderings', () => {
  it('newest first keeps equal timestamps in stored order', () => {
    const list = [
      { id: 'a', created_at: '2026-01-01T00:00:00.000Z' },
      { id: 'b', created_at: '2026-01-02T00:00:00.000Z' },
      { id: 'c', created_at: '2026-01-01T00:00:00.000Z' },
    ]
    expect(newestFirst(list).map((x) => x.id)).toEqual(['b', 'a', 'c'])
  })

  it('by name is locale-aware and stable', () => {
    const names = ['Beta', 'alfa', 'Ábaco', 'beta', 'Alfa', 'Beta']
    const sorted = byName(
      names.map((n, i) => ({ n, i })),
      (x) => x.n,
    )
    expect(sorted.map((x) => x.n)).toEqual(['Ábaco', 'alfa', 'Alfa', 'beta', 'Beta', 'Beta'])
    expect(sorted.filter((x) => x.n === 'Beta').map((x) => x.i)).toEqual([0, 5])
  })

  it('by position compares numbers and keeps equal positions in stored order', () => {
    const list = [
      { id: 'a', position: 10 },
      { id: 'b', position: 2 },
      { id: 'c', position: 10 },
      { id: 'd', position: 9 },
    ]
    expect(byPosition(list).map((x) => x.id)).toEqual(['b', 'd', 'a', 'c'])
  })
})

describe('positions', () => {
  const steps = (...positions: number[]) => positions.map((position, i) => ({ id: `s${i}`, position }))

  it('next position follows the largest, 0 when empty', () => {
    expect(nextPosition([])).toBe(0)
    expect(nextPosition(steps(0, 4))).toBe(5)
  })

  it.each([
    ['every id once, reversed', ['s2', 's1', 's0'], ['s2', 's1', 's0'], [0, 1, 2]],
    ['only the last', ['s2'], ['s2', 's0', 's1'], [0, 1, 2]],
    ['unknown and repeated ids use up their index', ['x', 's1', 's1', 's0'], ['s1', 's0', 's2'], [1, 3, 2]],
    ['no ids', [], ['s0', 's1', 's2'], [0, 1, 2]],
  ])('%s', (_name, ids, order, positions) => {
    const out = reorderByIds(steps(5, 7, 9), ids)
    expect(out.map((s) => s.id)).toEqual(order)
    expect(out.map((s) => s.position)).toEqual(positions)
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
