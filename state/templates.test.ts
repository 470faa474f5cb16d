import { beforeEach, describe, expect, it, vi } from 'vitest'
import type { TemplateWithSteps } from '../service/types'
import { useTemplatesStore } from './templates'
import { makeUser, watchCalls, type Installed, freshAdminSession } from './testService'

let env: Installed

beforeEach(async () => {
  env = await freshAdminSession()
})

type Store = ReturnType<typeof useTemplatesStore>

/** Creates a template in the document and loads the list, without opening it. */
async function seedTemplate(name: string, titles: string[] = ['A', 'B', 'C']): Promise<TemplateWithSteps> {
  const made = await env.service.createTemplate({ name, steps: titles.map((title) => ({ title, weight: 2 })) })
  await useTemplatesStore().fetchAll()
  return made
}

async function openSeeded(): Promise<{ store: Store; made: TemplateWithSteps }> {
  const store = useTemplatesStore()
  await seedTemplate('Outro', ['X'])
  const made = await seedTemplate('Modelo')
  await store.open(made.id)
  return { store, made }
}

const positions = (template: TemplateWithSteps | null) =>
  Object.fromEntries((template?.steps ?? []).map((step) => [step.title, step.position]))

const entry = (store: Store, id: string) => store.templates.find((t) => t.id === id)

describe('lists and opening', () => {
  it('a failed open leaves current as it was', async () => {
    const { store } = await openSeeded()
    const before = JSON.parse(JSON.stringify(store.current))
    await expect(store.open('00000000-0000-4000-8000-00000000dead')).rejects.toThrow('Template não encontrado')
    expect(store.current).toStrictEqual(before)
    expect(store.loading).toBe(false)
  })

  it('create lists the new template first and opens it', async () => {
    const store = useTemplatesStore()
    await seedTemplate('Antigo')
    const made = await store.create({ name: 'Novo', steps: [{ title: 'Um' }] })
    expect(store.current?.id).toBe(made.id)
    expect(store.templates.map((t) => t.name)).toEqual(['Novo', 'Antigo'])
  })

  it('create does not open the template when the reload fails', async () => {
    const store = useTemplatesStore()
    const failure = new Error('lista indisponível')
    vi.spyOn(env.service, 'listTemplates').mockRejectedValueOnce(failure)
    await expect(store.create({ name: 'Novo', steps: [] })).rejects.toBe(failure)
    expect(store.current).toBeNull()
    expect(store.loading).toBe(false)
  })

  it.each([
    ['the open template clears current', 'Modelo', null],
    ['another template leaves current alone', 'Outro', 'Modelo'],
  ] as const)('removing %s', async (_, removedName, expectedCurrent) => {
    const { store } = await openSeeded()
    const removed = store.templates.find((t) => t.name === removedName)!
    await store.remove(removed.id)
    expect(store.current?.name ?? null).toBe(expectedCurrent)
    expect(store.templates.map((t) => t.name)).not.toContain(removedName)
  })
})

describe('step actions', () => {
  it.each([
    ['addStep', (s: Store) => s.addStep({ title: 'Novo' })],
    ['updateStep', (s: Store) => s.updateStep('x', { title: 'Novo' })],
    ['removeStep', (s: Store) => s.removeStep('x')],
    ['reorderSteps', (s: Store) => s.reorderSteps(['x'])],
  ])('%s with no open template calls nothing', async (_, act) => {
    const store = useTemplatesStore()
    await seedTemplate('Fechado')
    const calls = watchCalls(env.service)
    await act(store)
    expect(calls()).toEqual([])
  })

  it.each([
    ['addStep raises', (s: Store) => s.addStep({ title: 'Novo' }), 4],
    ['removeStep lowers', (s: Store) => s.removeStep(s.current!.steps[0].id), 2],
    ['updateStep keeps', (s: Store) => s.updateStep(s.current!.steps[0].id, { title: 'Renomeado' }), 3],
  ])('%s the step count of current and of its list entry', async (_, act, count) => {
    const { store, made } = await openSeeded()
    await act(store)
    expect(store.current!.steps).toHaveLength(count)
    expect(store.current!.steps_count).toBe(count)
    expect(entry(store, made.id)!.steps_count).toBe(count)
    expect(store.templates.find((t) => t.name === 'Outro')!.steps_count).toBe(1)
  })

  it('updateStep sends only title, description and weight, and takes the answer', async () => {
    const { store, made } = await openSeeded()
    const spy = vi.spyOn(env.service, 'updateTemplateStep')
    const stepId = made.steps[1].id
    const patch = { title: ' Revisão ', description: null, weight: 4, status: 'done', position: 9, template_id: 'y' }

    await store.updateStep(stepId, patch as never)
    await store.updateStep(stepId, { weight: 7 })

    expect(spy.mock.calls).toEqual([
      [stepId, { title: ' Revisão ', description: null, weight: 4 }],
      [stepId, { weight: 7 }],
    ])
    expect(store.current!.steps[1]).toMatchObject({
      title: 'Revisão',
      description: null,
      weight: 5,
      position: 1,
      template_id: made.id,
    })
  })

  it('a failed step action passes the failure on and leaves current as it was', async () => {
    const { store } = await openSeeded()
    const before = JSON.parse(JSON.stringify(store.current))
    const missing = '00000000-0000-4000-8000-00000000dead'
    await expect(store.addStep({ title: ' ' })).rejects.toThrow('title is required')
    await expect(store.updateStep(missing, { title: 'x' })).rejects.toThrow('Passo (template) não encontrado')
    await expect(store.removeStep(missing)).rejects.toThrow('Passo (template) não encontrado')
    expect(store.current).toStrictEqual(before)
  })
})

describe('reorderSteps', () => {
  it('shows the new order at once and stores it without a reload', async () => {
    const { store, made } = await openSeeded()
    const [a, b, c] = made.steps.map((s) => s.id)
    const calls = watchCalls(env.service)

    const pending = store.reorderSteps([b, c, a])
    expect(positions(store.current)).toEqual({ A: 2, B: 0, C: 1 })
    expect(store.current!.steps.map((s) => s.title)).toEqual(['A', 'B', 'C'])
    await pending

    expect(calls()).toEqual(['reorderTemplateSteps'])
    expect(positions(await env.service.getTemplate(made.id))).toEqual({ A: 2, B: 0, C: 1 })
  })

  it('when the data service refuses, reloads the stored positions and passes the refusal on', async () => {
    const { store, made } = await openSeeded()
    const [a, b, c] = made.steps.map((s) => s.id)
    // Reordering templates is for administrators; a common user may still open them.
    const { token } = await makeUser(env.service, { username: 'maria' })
    env.service.saveToken(token)

    await expect(store.reorderSteps([c, b, a])).rejects.toThrow('Apenas administradores')

    expect(positions(store.current)).toEqual({ A: 0, B: 1, C: 2 })
    expect(store.loading).toBe(false)
  })
})
