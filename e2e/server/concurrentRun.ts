// The concurrent scenario of concurrency.test.ts, apart from the server it
// runs against: random step operations by several callers at once on shared
// projects, recorded with when each was sent and answered, then checked
// against a replay of the local rules in an order those times allow.
import { expect } from 'vitest'
import { reorderByIds } from '../../service/positions'
import type { DataService, Step, StepStatus } from '../../service/types'
import { linearize, type LinearModel, type Recorded } from './linearize'

type Op =
  | { kind: 'addStep'; project: string; title: string; weight: number }
  | { kind: 'updateStep'; step: string; status?: StepStatus; weight?: number }
  | { kind: 'removeStep'; step: string }
  | { kind: 'reorderSteps'; project: string; ids: string[] }
  | { kind: 'getProject'; project: string }
  | { kind: 'listProjects' }

interface MStep {
  id: string
  title: string
  status: StepStatus
  weight: number
  position: number
}
/** Project id → its steps in stored order. */
type State = Record<string, MStep[]>

const clone = (s: State): State => structuredClone(s)
const byPos = (steps: MStep[]) => [...steps].sort((a, b) => a.position - b.position)
const fields = (s: MStep | Step) => [s.id, s.title, s.status, s.weight, s.position]
const same = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b)
const totals = (steps: MStep[]) => {
  const done = steps.filter((s) => s.status === 'done')
  const sum = (l: MStep[]) => l.reduce((t, s) => t + s.weight, 0)
  return [steps.length, done.length, sum(steps), sum(done)]
}
const NOT_FOUND = 'Passo não encontrado'

export const model: LinearModel<State, Op> = {
  key: (s) => JSON.stringify(s),
  apply(state, { op, result, error }) {
    const r = result as any
    const find = (id: string) => {
      for (const [p, steps] of Object.entries(state)) {
        const i = steps.findIndex((s) => s.id === id)
        if (i >= 0) return { p, i }
      }
      return null
    }
    switch (op.kind) {
      case 'addStep': {
        if (error || find(r.id)) return null
        const steps = state[op.project]
        const position = steps.reduce((m, s) => Math.max(m, s.position), -1) + 1
        const added = { id: r.id, title: op.title, status: 'todo' as const, weight: op.weight, position }
        if (!same(fields(r), fields(added)) || r.project_id !== op.project) return null
        const next = clone(state)
        next[op.project].push(added)
        return next
      }
      case 'updateStep': {
        const at = find(op.step)
        if (!at) return error === NOT_FOUND ? state : null
        if (error) return null
        const next = clone(state)
        const s = next[at.p][at.i]
        if (op.status !== undefined) s.status = op.status
        if (op.weight !== undefined) s.weight = op.weight
        return same(fields(r), fields(s)) ? next : null
      }
      case 'removeStep': {
        const at = find(op.step)
        if (!at) return error === NOT_FOUND ? state : null
        if (error) return null
        const next = clone(state)
        next[at.p].splice(at.i, 1)
        return next
      }
      case 'reorderSteps': {
        if (error) return null
        const next = clone(state)
        next[op.project] = reorderByIds(next[op.project], op.ids)
        return next
      }
      case 'getProject': {
        if (error) return null
        const steps = state[op.project]
        const ok =
          same(r.steps.map(fields), byPos(steps).map(fields)) &&
          same([r.steps_count, r.steps_done_count, r.weight_total, r.weight_done], totals(steps))
        return ok ? state : null
      }
      case 'listProjects': {
        if (error) return null
        const open = Object.entries(state).filter(
          ([, steps]) => !(steps.length && steps.every((s) => s.status === 'done')),
        )
        const got = new Map<string, any>(r.map((x: any) => [x.id, x]))
        const ok =
          got.size === open.length &&
          open.every(([p, steps]) => {
            const x = got.get(p)
            return x && same([x.steps_count, x.steps_done_count, x.weight_total, x.weight_done], totals(steps))
          })
        return ok ? state : null
      }
    }
  },
}

/** A small seeded generator, so a failing run can be repeated with its seed. */
function random(seed: number) {
  let a = seed >>> 0
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0
    let t = a
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
  const int = (n: number) => Math.floor(next() * n)
  const pick = <T>(list: T[]): T | undefined => list[int(list.length)]
  return { next, int, pick }
}

function storedState(text: string, projects: string[]): State {
  const doc = JSON.parse(text)
  const state: State = {}
  for (const p of doc.projects)
    if (projects.includes(p.id))
      state[p.id] = p.steps.map((s: Step) => ({
        id: s.id,
        title: s.title,
        status: s.status,
        weight: s.weight,
        position: s.position,
      }))
  return state
}

/**
 * Runs `opsEach` random operations on each caller at once, on the given
 * projects, and checks the answers and the stored data (`stored` gives the
 * desktop's document text) as described above.
 */
export async function runConcurrent(
  callers: DataService[],
  stored: () => Promise<string>,
  projects: string[],
  opsEach: number,
  seed: number,
): Promise<void> {
  const rnd = random(seed)
  const initial = storedState(await stored(), projects)
  // Every step id any caller has seen, removed ones included: stale ids are part of the test.
  const known = new Set(Object.values(initial).flatMap((steps) => steps.map((s) => s.id)))
  const history: Recorded<Op>[][] = callers.map(() => [])

  const makeOp = (): Op => {
    const project = rnd.pick(projects)!
    const step = rnd.pick([...known]) ?? 'nope'
    const roll = rnd.int(100)
    if (roll < 20) return { kind: 'addStep', project, title: `n${rnd.int(1000)}`, weight: 1 + rnd.int(5) }
    if (roll < 55)
      return rnd.int(2)
        ? { kind: 'updateStep', step, status: rnd.pick<StepStatus>(['todo', 'doing', 'done']) }
        : { kind: 'updateStep', step, weight: 1 + rnd.int(5) }
    if (roll < 65) return { kind: 'removeStep', step }
    if (roll < 80) {
      const ids = [...known].filter(() => rnd.int(3) > 0)
      for (let i = ids.length - 1; i > 0; i--) {
        const j = rnd.int(i + 1)
        ;[ids[i], ids[j]] = [ids[j], ids[i]]
      }
      return { kind: 'reorderSteps', project, ids }
    }
    if (roll < 95) return { kind: 'getProject', project }
    return { kind: 'listProjects' }
  }

  const run = (svc: DataService, op: Op): Promise<unknown> => {
    switch (op.kind) {
      case 'addStep':
        return svc.addStep(op.project, { title: op.title, weight: op.weight })
      case 'updateStep':
        return svc.updateStep(op.step, op.weight === undefined ? { status: op.status } : { weight: op.weight })
      case 'removeStep':
        return svc.removeStep(op.step)
      case 'reorderSteps':
        return svc.reorderSteps(op.project, op.ids)
      case 'getProject':
        return svc.getProject(op.project)
      case 'listProjects':
        return svc.listProjects()
    }
  }

  await Promise.all(
    callers.map(async (svc, c) => {
      for (let i = 0; i < opsEach; i++) {
        const op = makeOp()
        const sent = performance.now()
        let result: unknown
        let error: string | null = null
        try {
          result = await run(svc, op)
        } catch (e) {
          error = (e as Error).message
        }
        history[c].push({ caller: c, op, sent, answered: performance.now(), result, error })
        if (op.kind === 'addStep' && !error) known.add((result as Step).id)
      }
    }),
  )

  const final = storedState(await stored(), projects)
  const unexpected = history.flat().filter((r) => r.error && r.error !== NOT_FOUND)
  expect(
    unexpected.map((r) => `${r.op.kind}: ${r.error}`),
    `seed ${seed}`,
  ).toEqual([])

  // Every answered addition is stored, unless an answered removal took it away.
  const removed = new Set(history.flat().flatMap((r) => (r.op.kind === 'removeStep' && !r.error ? [r.op.step] : [])))
  const storedIds = new Set(Object.values(final).flatMap((steps) => steps.map((s) => s.id)))
  const lost = history
    .flat()
    .flatMap((r) => (r.op.kind === 'addStep' && !r.error ? [(r.result as Step).id] : []))
    .filter((id) => !storedIds.has(id) && !removed.has(id))
  expect(lost, `seed ${seed}`).toEqual([])

  const order = linearize(model, initial, history, (s) => model.key(s) === model.key(final))
  expect(order, `no order of whole operations explains the answers and the stored data (seed ${seed})`).not.toBeNull()

  // Positions are unique within a project, except where the reorder rule
  // itself repeats one (an id that names no step uses up its index): the
  // replayed order says where that happened.
  let state = initial
  const ruleRepeats = new Set<string>()
  for (const [c, n] of order!) {
    state = model.apply(state, history[c][n])!
    for (const [p, steps] of Object.entries(state))
      if (new Set(steps.map((s) => s.position)).size !== steps.length) ruleRepeats.add(p)
  }
  for (const [p, steps] of Object.entries(final)) {
    if (ruleRepeats.has(p)) continue
    const positions = steps.map((s) => s.position)
    expect(new Set(positions).size, `positions of ${p} (seed ${seed})`).toBe(positions.length)
  }
}
