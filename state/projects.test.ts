import { beforeEach, describe, expect, it, vi } from 'vitest'
import type { ProjectWithSteps, StepDraft, StepStatus } from '../service/types'
import { useProjectsStore } from './projects'
import { watchCalls, type Installed, freshAdminSession } from './testService'

let env: Installed

beforeEach(async () => {
  env = await freshAdminSession()
})

const drafts = (...weights: number[]): StepDraft[] => weights.map((weight, i) => ({ title: `Passo ${i + 1}`, weight }))

/** Creates a project in the document and loads the running list, without opening it. */
async function seedProject(name: string, weights: number[] = [1, 2, 5]): Promise<ProjectWithSteps> {
  const made = await env.service.createProject({ name, steps: drafts(...weights) })
  await useProjectsStore().fetchAll()
  return made
}

const positions = (project: ProjectWithSteps | null) =>
  Object.fromEntries((project?.steps ?? []).map((step) => [step.title, step.position]))

describe('progress', () => {
  it('follows the rule for the open project and any list entry', async () => {
    const store = useProjectsStore()
    const made = await seedProject('Site', [1, 2, 5])
    await store.open(made.id)
    expect(store.currentProgress).toBe(0)

    await store.updateStep(made.steps[0].id, { status: 'done' })

    expect(store.currentProgress).toBe(13)
    expect(store.progressOf(store.projects[0])).toBe(13)
    expect(store.progressOf({ weight_done: 23, weight_total: 40 })).toBe(57)
  })

  it('is 0 with no open project and for a project without steps', async () => {
    const store = useProjectsStore()
    expect(store.currentProgress).toBe(0)
    const made = await seedProject('Vazio', [])
    await store.open(made.id)
    expect(store.currentProgress).toBe(0)
  })
})

describe('lists', () => {
  it('fetchAll clears an earlier error when it starts', async () => {
    const store = useProjectsStore()
    store.error = 'antigo'
    const pending = store.fetchAll()
    expect(store.error).toBeNull()
    await pending
  })

  it('fetchCompleted lists only completed projects', async () => {
    const store = useProjectsStore()
    const done = await seedProject('Pronto', [2])
    await seedProject('Aberto', [2])
    await env.service.updateStep(done.steps[0].id, { status: 'done' })
    await store.fetchCompleted()
    expect(store.completed.map((p) => p.name)).toEqual(['Pronto'])
  })
})

describe('open', () => {
  it('on failure leaves current and error as they were', async () => {
    const store = useProjectsStore()
    const made = await seedProject('Site')
    await store.open(made.id)
    store.error = 'anterior'
    const before = store.current

    await expect(store.open('00000000-0000-4000-8000-00000000dead')).rejects.toThrow('Projeto não encontrado')

    expect(store.current).toStrictEqual(before)
    expect(store.error).toBe('anterior')
    expect(store.loading).toBe(false)
  })
})

describe('create and instantiate', () => {
  it('create leaves the new project open and first in the list', async () => {
    const store = useProjectsStore()
    await store.create({ name: 'Primeiro', steps: drafts(1) })
    const made = await store.create({ name: 'Segundo', steps: drafts(3, 4) })

    expect(store.current?.id).toBe(made.id)
    expect(store.current?.steps).toHaveLength(2)
    expect(store.projects.map((p) => p.name)).toEqual(['Segundo', 'Primeiro'])
  })

  it('instantiate opens the project made from the template', async () => {
    const store = useProjectsStore()
    const template = await env.service.createTemplate({ name: 'Modelo', steps: [{ title: 'A' }, { title: 'B' }] })
    const made = await store.instantiate({ template_id: template.id, name: 'Do modelo' })
    expect(store.current?.id).toBe(made.id)
    expect(store.projects[0].id).toBe(made.id)
  })

  it('a refused create changes nothing and loads nothing', async () => {
    const store = useProjectsStore()
    await seedProject('Existente')
    const calls = watchCalls(env.service)
    await expect(store.create({ name: '   ', steps: [] })).rejects.toThrow('name is required')
    expect(calls()).toEqual(['createProject'])
    expect(store.current).toBeNull()
    expect(store.projects.map((p) => p.name)).toEqual(['Existente'])
  })

  it('when the reload fails, the project exists but is not opened', async () => {
    const store = useProjectsStore()
    const failure = new Error('lista indisponível')
    vi.spyOn(env.service, 'listProjects').mockRejectedValueOnce(failure)
    await expect(store.create({ name: 'Novo', steps: [] })).rejects.toBe(failure)
    expect(store.current).toBeNull()
    expect(store.error).toBe('lista indisponível')
    expect((await env.service.listProjects()).map((p) => p.name)).toEqual(['Novo'])
  })
})

describe('remove', () => {
  it.each([
    ['the open project clears current', 0, null],
    ['another project leaves current alone', 1, 'Aberto'],
  ] as const)('%s', async (_, target, expectedCurrent) => {
    const store = useProjectsStore()
    const open = await seedProject('Aberto')
    const other = await seedProject('Outro')
    await store.open(open.id)

    const removed = [open, other][target]
    await store.remove(removed.id)

    expect(store.current?.name ?? null).toBe(expectedCurrent)
    expect(store.projects.map((p) => p.id)).not.toContain(removed.id)
    expect(store.projects).toHaveLength(1)
  })
})

describe('step actions', () => {
  it.each([
    ['addStep', (s: ReturnType<typeof useProjectsStore>) => s.addStep({ title: 'Novo' })],
    ['updateStep', (s: ReturnType<typeof useProjectsStore>) => s.updateStep('x', { status: 'done' })],
    ['removeStep', (s: ReturnType<typeof useProjectsStore>) => s.removeStep('x')],
    ['reorderSteps', (s: ReturnType<typeof useProjectsStore>) => s.reorderSteps(['x'])],
  ])('%s with no open project calls nothing', async (_, act) => {
    const store = useProjectsStore()
    await seedProject('Fechado')
    const calls = watchCalls(env.service)
    await act(store)
    expect(calls()).toEqual([])
  })

  // Each action changes the counts of the open project and of its card in the list.
  it.each([
    [
      'addStep',
      async (s: ReturnType<typeof useProjectsStore>) => s.addStep({ title: 'Novo', weight: 4 }),
      { steps_count: 4, steps_done_count: 0, weight_total: 12, weight_done: 0 },
    ],
    [
      'removeStep',
      async (s: ReturnType<typeof useProjectsStore>) => s.removeStep(s.current!.steps[2].id),
      { steps_count: 2, steps_done_count: 0, weight_total: 3, weight_done: 0 },
    ],
    [
      'updateStep',
      async (s: ReturnType<typeof useProjectsStore>) => s.updateStep(s.current!.steps[1].id, { status: 'done' }),
      { steps_count: 3, steps_done_count: 1, weight_total: 8, weight_done: 2 },
    ],
  ])('%s recounts the open project and patches its list entry', async (_, act, counts) => {
    const store = useProjectsStore()
    const made = await seedProject('Site', [1, 2, 5])
    await seedProject('Outro', [5])
    await store.open(made.id)

    await act(store)

    expect(store.current).toMatchObject(counts)
    const entry = store.projects.find((p) => p.id === made.id)
    expect(entry).toMatchObject({ ...counts, name: 'Site' })
    expect(store.projects.find((p) => p.name === 'Outro')).toMatchObject({ steps_count: 1, weight_total: 5 })
    // The local counts agree with what the data service now reports.
    expect((await env.service.listProjects()).find((p) => p.id === made.id)).toMatchObject(counts)
  })

  it('the last open step done shows 100 % and keeps the project in the running list', async () => {
    const store = useProjectsStore()
    const made = await seedProject('Quase', [2, 3])
    await store.open(made.id)
    await store.updateStep(made.steps[0].id, { status: 'done' })

    await store.updateStep(made.steps[1].id, { status: 'done' })

    expect(store.currentProgress).toBe(100)
    expect(store.projects.map((p) => p.id)).toContain(made.id)
    expect(store.progressOf(store.projects.find((p) => p.id === made.id)!)).toBe(100)
    expect(store.completed).toEqual([])
  })

  it('a step answer arriving after the project was closed changes nothing locally', async () => {
    const store = useProjectsStore()
    const made = await seedProject('Site', [1])
    await store.open(made.id)
    const pending = store.addStep({ title: 'Tarde' })
    store.clearCurrent()
    await pending
    expect(store.current).toBeNull()
    expect(store.projects[0].steps_count).toBe(1)
    expect((await env.service.getProject(made.id)).steps).toHaveLength(2)
  })

  it('a failed step action passes the failure on and leaves current as it was', async () => {
    const store = useProjectsStore()
    const made = await seedProject('Site')
    await store.open(made.id)
    const before = JSON.parse(JSON.stringify(store.current))
    const missing = '00000000-0000-4000-8000-00000000dead'
    await expect(store.addStep({ title: '  ' })).rejects.toThrow('title is required')
    await expect(store.updateStep(missing, { status: 'done' })).rejects.toThrow('Passo não encontrado')
    await expect(store.removeStep(missing)).rejects.toThrow('Passo não encontrado')
    expect(store.current).toStrictEqual(before)
  })
})

describe('reorderSteps', () => {
  async function openThree() {
    const store = useProjectsStore()
    const made = await seedProject('Site', [1, 2, 5])
    await store.open(made.id)
    const [a, b, c] = made.steps.map((s) => s.id)
    return { store, made, a, b, c }
  }

  it('shows the new order at once and stores it without a reload', async () => {
    const { store, made, a, b, c } = await openThree()
    const calls = watchCalls(env.service)

    const pending = store.reorderSteps([c, a, b])
    expect(positions(store.current)).toEqual({ 'Passo 1': 1, 'Passo 2': 2, 'Passo 3': 0 })
    expect(store.current!.steps.map((s) => s.id)).toEqual([a, b, c])
    await pending

    expect(calls()).toEqual(['reorderSteps'])
    expect(positions(await env.service.getProject(made.id))).toEqual(positions(store.current))
  })

  it('a step not named keeps its position', async () => {
    const { store, c, b } = await openThree()
    await store.reorderSteps([c, b])
    expect(positions(store.current)).toEqual({ 'Passo 1': 0, 'Passo 2': 1, 'Passo 3': 0 })
  })

  it('on failure reloads the stored positions and passes the failure on', async () => {
    const { store, made, a, b, c } = await openThree()
    const failure = new Error('falhou')
    vi.spyOn(env.service, 'reorderSteps').mockRejectedValueOnce(failure)

    await expect(store.reorderSteps([c, b, a])).rejects.toBe(failure)

    expect(positions(store.current)).toEqual({ 'Passo 1': 0, 'Passo 2': 1, 'Passo 3': 2 })
    expect(positions(store.current)).toEqual(positions(await env.service.getProject(made.id)))
  })

  it('when the reload fails too, its failure passes on instead', async () => {
    const { store, a, b, c } = await openThree()
    const reloadFailure = new Error('recarga falhou')
    vi.spyOn(env.service, 'reorderSteps').mockRejectedValueOnce(new Error('falhou'))
    vi.spyOn(env.service, 'getProject').mockRejectedValueOnce(reloadFailure)
    await expect(store.reorderSteps([c, b, a])).rejects.toBe(reloadFailure)
    expect(store.loading).toBe(false)
  })

  it('when the project was removed elsewhere, the reload fails too and its failure passes on', async () => {
    const { store, made, a, b, c } = await openThree()
    await env.service.removeProject(made.id)
    const getProject = vi.spyOn(env.service, 'getProject')
    await expect(store.reorderSteps([c, b, a])).rejects.toThrow('Projeto não encontrado')
    expect(getProject).toHaveBeenCalledWith(made.id)
    expect(store.loading).toBe(false)
  })

  it('a status shown at a drop whose update fails goes back to the stored one; the order is still stored', async () => {
    const { store, made, a, b, c } = await openThree()
    const failure = new Error('falhou')
    vi.spyOn(env.service, 'updateStep').mockRejectedValueOnce(failure)

    const moving = store.moveStep(a, 'doing')
    expect(store.current!.steps.find((s) => s.id === a)!.status).toBe('doing')
    const results = await Promise.allSettled([moving, store.reorderSteps([b, c, a])])

    expect(results.map((r) => r.status)).toEqual(['rejected', 'fulfilled'])
    expect((results[0] as PromiseRejectedResult).reason).toBe(failure)
    expect(store.current!.steps.find((s) => s.id === a)!.status).toBe('todo')
    expect(store.current).toStrictEqual(await env.service.getProject(made.id))
    expect(positions(store.current)).toEqual({ 'Passo 1': 2, 'Passo 2': 0, 'Passo 3': 1 })
  })

  type Store = ReturnType<typeof useProjectsStore>
  describe.each([
    ['a Kanban drop', (s: Store, id: string) => s.moveStep(id, 'doing'), { status: 'doing' }],
    ['a status chosen', (s: Store, id: string) => s.updateStep(id, { status: 'done' }), { status: 'done' }],
    [
      'a Gantt bar moved',
      (s: Store, id: string) => s.updateStep(id, { start_date: '2025-03-04', end_date: '2025-03-09' }),
      { start_date: '2025-03-04', end_date: '2025-03-09' },
    ],
  ])('%s shows at once', (_, change, shown) => {
    it('and is stored', async () => {
      const { store, made, a } = await openThree()
      const pending = change(store, a)
      expect(store.current!.steps.find((s) => s.id === a)).toMatchObject(shown)
      await pending
      expect(store.current).toStrictEqual(await env.service.getProject(made.id))
      expect((await env.service.getProject(made.id)).steps.find((s) => s.id === a)).toMatchObject(shown)
    })

    it('and goes back to the stored step when the update fails', async () => {
      const { store, made, a } = await openThree()
      const stored = structuredClone(made.steps.find((s) => s.id === a)!)
      vi.spyOn(env.service, 'updateStep').mockRejectedValueOnce(new Error('falhou'))
      const pending = change(store, a)
      expect(store.current!.steps.find((s) => s.id === a)).toMatchObject(shown)
      await expect(pending).rejects.toThrow('falhou')
      expect(store.current!.steps.find((s) => s.id === a)).toStrictEqual(stored)
    })
  })

  it('texts, the weight and cleared dates wait for the stored step', async () => {
    const { store, a } = await openThree()
    const before = { ...store.current!.steps.find((s) => s.id === a)! }
    const pending = store.updateStep(a, { title: '  Novo  ', weight: 4, description: 'x', start_date: null })
    expect(store.current!.steps.find((s) => s.id === a)).toStrictEqual(before)
    await pending
    expect(store.current!.steps.find((s) => s.id === a)).toMatchObject({ title: 'Novo', weight: 4, description: 'x' })
  })

  it('a status the service refuses is not shown', async () => {
    const { store, a } = await openThree()
    const pending = store.updateStep(a, { status: 'constructor' as StepStatus })
    expect(store.current!.steps.find((s) => s.id === a)!.status).toBe('todo')
    await expect(pending).rejects.toThrow()
  })

  it('a status change overlapping a reorder keeps the new position of the moved step', async () => {
    // A Kanban drop: the status shows at once, and both calls start without waiting.
    const { store, made, a, b, c } = await openThree()

    const moving = store.moveStep(a, 'done')
    expect(store.current!.steps.find((s) => s.id === a)!.status).toBe('done')
    await Promise.all([moving, store.reorderSteps([b, c, a])])

    const moved = store.current!.steps.find((s) => s.id === a)!
    expect(moved).toMatchObject({ status: 'done', position: 2 })
    expect(positions(store.current)).toEqual({ 'Passo 1': 2, 'Passo 2': 0, 'Passo 3': 1 })
    expect(positions(await env.service.getProject(made.id))).toEqual(positions(store.current))
    expect(store.current).toMatchObject({ steps_done_count: 1, weight_done: 1 })
  })
})
