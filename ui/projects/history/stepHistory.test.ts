import { describe, expect, it } from 'vitest'
import type { Id, Step, StepDraft, StepPatch } from '../../../service/types'
import {
  addEntry,
  createStepHistory,
  MAX_GAPS,
  moveEntry,
  orderOf,
  removeEntry,
  reorderEntry,
  updateEntry,
  type HistoryEntry,
  type RunCall,
} from './stepHistory'

const step = (id: string, position: number, fields: Partial<Step> = {}): Step => ({
  id,
  project_id: 'p',
  title: `Etapa ${id}`,
  description: null,
  weight: 1,
  status: 'todo',
  position,
  start_date: null,
  end_date: null,
  ...fields,
})

/**
 * A project's steps with the store calls' rules of the data service: update
 * never clears a date, a reorder skips unknown ids but uses up their index,
 * an added step gets a fresh id at the end. Each call is logged.
 */
function fakeProject(steps: Step[]) {
  let list = steps.map((s) => ({ ...s }))
  let next = 0
  const log: string[] = []
  const find = (id: Id) => {
    const found = list.find((s) => s.id === id)
    if (!found) throw new Error('Passo não encontrado')
    return found
  }
  const ops = {
    update(id: Id, patch: StepPatch) {
      const s = find(id)
      for (const [k, v] of Object.entries(patch)) if (!(k.endsWith('_date') && v === null)) Object.assign(s, { [k]: v })
    },
    reorder(order: Id[]) {
      const placed = new Set<Id>()
      order.forEach((id, i) => {
        const s = list.find((x) => x.id === id)
        if (s && !placed.has(id)) {
          s.position = i
          placed.add(id)
        }
      })
      list.filter((s) => !placed.has(s.id)).forEach((s, k) => (s.position = placed.size + k))
    },
    remove(id: Id) {
      find(id)
      list = list.filter((s) => s.id !== id)
    },
    add(draft: StepDraft): Step {
      const made = step(`n${++next}`, Math.max(-1, ...list.map((s) => s.position)) + 1, {
        title: draft.title,
        description: draft.description ?? null,
        weight: draft.weight ?? 1,
        start_date: draft.start_date ?? null,
        end_date: draft.end_date ?? null,
      })
      list.push(made)
      return made
    },
  }
  const run: RunCall = async (call) => {
    log.push(call.kind)
    switch (call.kind) {
      case 'update':
        return ops.update(call.id, call.patch)
      case 'reorder':
        return ops.reorder(call.order)
      case 'remove':
        return ops.remove(call.id)
      case 'restore':
        return restore(call.step, call.order)
      case 'putBack': {
        const order = orderOf(list)
        const now = { ...find(call.id), ...call.fields }
        ops.remove(call.id)
        return restore(now, order)
      }
    }
  }
  function restore(was: Step, order: Id[]) {
    const made = ops.add(was)
    if (was.status !== 'todo') ops.update(made.id, { status: was.status })
    ops.reorder(order.map((x) => (x === was.id ? made.id : x)))
    return made.id
  }
  /** The steps by position, without ids (a step put back has a new one). */
  const state = () =>
    [...list].sort((a, b) => a.position - b.position).map(({ id: _id, ...rest }) => rest as Omit<Step, 'id'>)
  return { ops, run, state, log, steps: () => list.map((s) => ({ ...s })) }
}

const STEPS = () => [
  step('a', 0, { start_date: '2024-03-01', end_date: '2024-03-05', weight: 2 }),
  step('b', 2, { status: 'doing', description: 'Planta' }),
  step('c', 5, { status: 'done' }),
]

// Each change: done on the fake project, and its history entry built from the steps before (or after, for an add).
const CHANGES: [string, (p: ReturnType<typeof fakeProject>) => HistoryEntry][] = [
  ['a title', (p) => updateAndEntry(p, 'a', { title: 'Novo' })],
  ['a description cleared', (p) => updateAndEntry(p, 'b', { description: null })],
  ['a weight', (p) => updateAndEntry(p, 'a', { weight: 5 })],
  ['a status', (p) => updateAndEntry(p, 'b', { status: 'done' })],
  ['both dates of a dated step', (p) => updateAndEntry(p, 'a', { start_date: '2024-04-01', end_date: '2024-04-05' })],
  ['a first date of an undated step', (p) => updateAndEntry(p, 'b', { start_date: '2024-04-01' })],
  [
    'a drop in another column',
    (p) => {
      const before = p.steps()
      p.ops.update('a', { status: 'doing' })
      p.ops.reorder(['b', 'a', 'c'])
      return moveEntry(before[0], 'doing', ['b', 'a', 'c'], before)
    },
  ],
  [
    'a reorder',
    (p) => {
      const before = p.steps()
      p.ops.reorder(['c', 'a', 'b'])
      return reorderEntry(['c', 'a', 'b'], before)
    },
  ],
  [
    'a removal',
    (p) => {
      const before = p.steps()
      p.ops.remove('b')
      return removeEntry(before[1], before)
    },
  ],
  [
    'an addition',
    (p) => {
      const added = p.ops.add({ title: 'Nova', weight: 3 })
      return addEntry(added, p.steps())
    },
  ],
]

function updateAndEntry(p: ReturnType<typeof fakeProject>, id: Id, patch: StepPatch) {
  const before = p.steps()
  p.ops.update(id, patch)
  return updateEntry(
    before.find((s) => s.id === id)!,
    patch,
  )
}

describe('step history', () => {
  it.each(CHANGES)('%s: undo gives back the steps as they were, redo the change', async (_, change) => {
    const p = fakeProject(STEPS())
    const history = createStepHistory()
    const original = p.state()
    history.record(change(p))
    const changed = p.state()
    expect(changed).not.toEqual(original)

    expect(await history.undo(p.run)).not.toBeNull()
    expect(p.state()).toEqual(original)
    expect(await history.redo(p.run)).not.toBeNull()
    expect(p.state()).toEqual(changed)
    // and back again: ids renamed by a restore still reach the right step
    await history.undo(p.run)
    expect(p.state()).toEqual(original)
  })

  it('a drop among positions far apart (1e9, 1e300) is undone to the same order at once', async () => {
    const p = fakeProject([step('a', 1e300), step('b', 0), step('c', 1e9, { status: 'doing' })])
    const titles = () => p.state().map((s) => [s.title, s.status])
    const before = p.steps()
    const original = titles()
    p.ops.update('b', { status: 'doing' })
    p.ops.reorder(['c', 'b', 'a'])
    const history = createStepHistory()
    history.record(moveEntry(before[1], 'doing', ['c', 'b', 'a'], before))
    await history.undo(p.run)
    expect(titles()).toEqual(original)
  })

  it('undoes a run of changes in reverse, through a removal and its new id', async () => {
    const p = fakeProject(STEPS())
    const history = createStepHistory()
    const original = p.state()
    for (const [, change] of [CHANGES[0], CHANGES[8], CHANGES[2], CHANGES[7]]) history.record(change(p))
    const changed = p.state()
    for (let i = 0; i < 4; i++) await history.undo(p.run)
    expect(p.state()).toEqual(original)
    expect(await history.undo(p.run)).toBeNull()
    for (let i = 0; i < 4; i++) await history.redo(p.run)
    expect(p.state()).toEqual(changed)
    expect(await history.redo(p.run)).toBeNull()
  })

  it('a date given to an undated step is taken back by putting the step back without it', () => {
    const [, b] = STEPS()
    expect(updateEntry(b, { start_date: '2024-04-01' }).undo).toEqual([
      { kind: 'putBack', id: 'b', fields: { start_date: null } },
    ])
    expect(updateEntry(STEPS()[0], { end_date: '2024-04-01' }).undo).toEqual([
      { kind: 'update', id: 'a', patch: { end_date: '2024-03-05' } },
    ])
  })

  it('keeps at most the limit, dropping the oldest; a new change empties the redo side', async () => {
    const p = fakeProject(STEPS())
    const history = createStepHistory(3)
    for (const weight of [2, 3, 4, 5]) history.record(updateAndEntry(p, 'b', { weight }))
    expect(history.size).toEqual({ undo: 3, redo: 0 })
    for (let i = 0; i < 3; i++) await history.undo(p.run)
    expect(p.steps().find((s) => s.id === 'b')!.weight).toBe(2)
    history.record(updateAndEntry(p, 'a', { title: 'Outra' }))
    expect(history.size).toEqual({ undo: 1, redo: 0 })
  })

  it('an undo that fails passes the failure on, drops that change and keeps the rest', async () => {
    const p = fakeProject(STEPS())
    const history = createStepHistory()
    history.record(updateAndEntry(p, 'a', { weight: 4 }))
    history.record(updateAndEntry(p, 'c', { title: 'Vistoria final' }))
    p.ops.remove('c') // elsewhere, meanwhile
    await expect(history.undo(p.run)).rejects.toThrow('Passo não encontrado')
    expect(history.size).toEqual({ undo: 1, redo: 0 })
    await history.undo(p.run)
    expect(p.steps().find((s) => s.id === 'a')!.weight).toBe(2)
  })

  it.each([
    ['positions without gaps', [step('x', 1), step('y', 0)], ['y', 'x']],
    ['gaps kept as ids no step has', [step('x', 3), step('y', 1)], ['', 'y', '', 'x']],
    ['as many gaps as are kept', [step('x', MAX_GAPS + 1), step('y', 0)], ['y', ...Array(MAX_GAPS).fill(''), 'x']],
    ['more gaps than are kept: the order alone', [step('x', MAX_GAPS + 2), step('y', 0)], ['y', 'x']],
    ['positions of 1e9 and 1e300: the order alone', [step('x', 1e300), step('y', 1e9), step('z', 2)], ['z', 'y', 'x']],
    ['negative and fractional positions: the order alone', [step('x', 0.5), step('y', -2)], ['y', 'x']],
    ['no steps', [], []],
  ])('orderOf: %s', (_, steps, order) => {
    expect(orderOf(steps)).toEqual(order)
  })
})
