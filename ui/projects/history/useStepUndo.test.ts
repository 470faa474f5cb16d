import { describe, expect, it } from 'vitest'
import { defineComponent, h } from 'vue'
import { useAuthStore } from '../../../state/auth'
import { useProjectsStore } from '../../../state/projects'
import { setDataService } from '../../../service/shared'
import { DOC, makeService, signInAdmin } from '../../../service/testSupport'
import type { DataService, Step, StepPatch } from '../../../service/types'
import ToastArea from '../../common/ToastArea.vue'
import { mountWithToolkit, signInCommonUser, toastTexts } from '../../testing/mount'
import { useProjectActions } from '../projectActions'
import { useStepActions, type StepActions } from '../stepActions'

// The real undo over the real projects store and data service, whose answers
// take a while as in the page: changes, undos and the user's keys overlap.

const LATENCY = 30

let actions: StepActions
// A functional component under the host, where the step actions are provided.
const Probe = () => {
  actions = useStepActions()
  return null
}
const Host = defineComponent({
  setup() {
    useProjectActions()
    return () => [h(Probe), h(ToastArea)]
  },
})

async function openProject(role: 'admin' | 'user' = 'admin') {
  localStorage.clear()
  const { service } = makeService({ storage: localStorage, latencyMs: LATENCY })
  setDataService(service)
  await signInAdmin(service)
  const made = await service.createProject({
    name: 'Reforma',
    steps: [
      { title: 'Fundação', weight: 1 },
      { title: 'Alvenaria', weight: 2, start_date: '2027-03-01', end_date: '2027-03-10' },
    ],
  })
  if (role === 'user') await signInCommonUser(service)
  mountWithToolkit(Host)
  await useAuthStore().bootstrap()
  const store = useProjectsStore()
  await store.open(made.id)
  return { service, projectId: made.id, store }
}

/** The stored steps by position, without ids (a step put back has a new one). */
async function stored(service: DataService, projectId: string) {
  const { steps } = await service.getProject(projectId)
  return [...steps].sort((a, b) => a.position - b.position).map(({ id: _id, ...rest }) => rest)
}

const idOf = (title: string) => useProjectsStore().current!.steps.find((s) => s.title === title)!.id
const storedStep = async (service: DataService, projectId: string, title: string) =>
  (await stored(service, projectId)).find((s) => s.title === title)!

/** Everything asked so far has been written, undone and shown: the stored document stays as it is a while. */
async function quiet() {
  const pause = () => new Promise((resolve) => setTimeout(resolve, LATENCY * 5))
  let calm = 0
  let last = localStorage.getItem(DOC)
  while (calm < 2) {
    await pause()
    const now = localStorage.getItem(DOC)
    calm = now === last ? calm + 1 : 0
    last = now
  }
}

const pressCtrlZ = () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'z', ctrlKey: true }))

const undoButton = () =>
  [...document.querySelectorAll<HTMLButtonElement>('.p-toast-message button')].find(
    (b) => b.textContent?.trim() === 'Desfazer',
  )!

describe('undo over the store, with answers that take a while', { timeout: 20_000 }, () => {
  // An earlier change's "Desfazer" pressed as a later change to the same step
  // is being saved (leaving a field by clicking the toast saves it).
  it.each<[string, StepPatch, StepPatch, Partial<Step> | null]>([
    [
      'a first date, then the description',
      { start_date: '2027-02-01' },
      { description: 'Sapatas' },
      { start_date: null, description: 'Sapatas' },
    ],
    ['the weight, then the title', { weight: 4 }, { title: 'Fundações' }, { weight: 1, title: 'Fundações' }],
    ['the title, then the title again', { title: 'Fundações' }, { title: 'Fundação rasa' }, null],
    ['a first date, then that date again', { start_date: '2027-02-01' }, { start_date: '2027-02-03' }, null],
  ])('undoing %s: only its own fields go back, or nothing and it says why', async (_, earlier, later, expected) => {
    const { service, projectId } = await openProject()
    const id = idOf('Fundação')
    await actions.update(id, earlier)
    await quiet()
    const offered = undoButton()
    const saving = actions.update(id, later)
    offered.click()
    await saving
    await quiet()

    const steps = await stored(service, projectId)
    const step = steps[0]
    if (expected) {
      expect(step).toMatchObject(expected)
      expect(toastTexts()).toContainEqual(expect.stringContaining('Alteração desfeita'))
    } else {
      // the later change stands whole, the earlier one too
      expect(step).toMatchObject({ ...earlier, ...later })
      expect(toastTexts()).toContainEqual(expect.stringContaining('Não foi possível desfazer'))
      expect(toastTexts()).not.toContainEqual(expect.stringContaining('Alteração desfeita'))
    }
    expect(steps.find((s) => s.title === 'Alvenaria')).toMatchObject({ position: 1, start_date: '2027-03-01' })
  })

  it('Ctrl+Z while a write is on its way takes back that change; undoing all gives the start back', async () => {
    const { service, projectId } = await openProject()
    const start = await stored(service, projectId)
    const id = idOf('Fundação')
    await actions.update(id, { status: 'doing' })
    await actions.update(id, { title: 'Fundações' })
    await actions.update(id, { start_date: '2027-02-01' })

    void actions.update(id, { status: 'done' })
    pressCtrlZ()
    await quiet()
    expect(await storedStep(service, projectId, 'Fundações')).toMatchObject({
      status: 'doing',
      start_date: '2027-02-01',
    })

    // changes and keys quicker than the answers
    void actions.update(id, { weight: 5 })
    void actions.update(id, { description: 'Sapatas' })
    pressCtrlZ()
    void actions.update(id, { status: 'todo' })
    pressCtrlZ()
    await quiet()
    expect(await storedStep(service, projectId, 'Fundações')).toMatchObject({
      status: 'doing',
      weight: 5,
      description: null,
    })

    for (let i = 0; i < 4; i++) pressCtrlZ()
    await quiet()
    expect(await stored(service, projectId)).toEqual(start)
  })

  it('an undo asked for a change whose write then fails takes back nothing else', async () => {
    const { service, projectId } = await openProject()
    const id = idOf('Fundação')
    await actions.update(id, { weight: 3 })
    void actions.update(id, { title: '' }) // refused: a step needs a title
    pressCtrlZ()
    await quiet()
    expect(await storedStep(service, projectId, 'Fundação')).toMatchObject({ weight: 3 })
  })
})

describe('the last step done', () => {
  it.each([
    ['an administrator', 'admin', 'o projeto agora está em "Concluídos"'],
    ['a common user, who has no completed projects screen', 'user', 'sai da lista de projetos em andamento'],
  ] as const)('%s is told where the project went', async (_, role, told) => {
    await openProject(role)
    await actions.update(idOf('Fundação'), { status: 'done' })
    await actions.update(idOf('Alvenaria'), { status: 'done' })
    await quiet()
    const notice = toastTexts().find((t) => t?.startsWith('Projeto concluído'))
    expect(notice).toContain(told)
    if (role === 'user') expect(notice).not.toContain('Concluídos')
  })
})
