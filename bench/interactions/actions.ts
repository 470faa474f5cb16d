// The interactions measured, each from one real input to the screen settled,
// in the order a user would make them: open the project and go back, enter the
// completed projects, choose a status in the step list, type in its search,
// switch views, drop a Kanban card by keyboard, move a Gantt bar by a key.
import { ADMIN, PROJECT_NAME } from '../../e2e/browser/projectFixture'
import { signIn, waitInPage, type Program, type Settled } from './programs'

export const ACTIONS = [
  ['open', 'open a project (card → list drawn)'],
  ['back', 'back to "Projetos" (list reloaded)'],
  ['completed', 'enter "Concluídos"'],
  ['status', 'choose a status in the step list'],
  ['search', 'type a letter in the step search'],
  ['toKanban', 'view switch list → Kanban'],
  ['toGantt', 'view switch Kanban → Gantt'],
  ['toList', 'view switch Gantt → list'],
  ['drop', 'Kanban drop by keyboard (to another column)'],
  ['gantt', 'Gantt bar moved by a key'],
] as const

export type Action = (typeof ACTIONS)[number][0]

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

const READY = {
  list: `!document.querySelector('.project-detail') && !document.querySelector('.project-list .loading') && document.querySelector('.project-list') !== null`,
  detail: `document.querySelector('.project-detail .step-item') !== null`,
  completed: `document.querySelector('.completed-header') !== null && !document.querySelector('.project-list .loading')`,
  kanban: `document.querySelector('.kanban-card') !== null`,
  gantt: `document.querySelector('.gantt .bar') !== null`,
  listView: `document.querySelector('.step-list .step-item') !== null`,
}

const byText = (selector: string, text: string) =>
  `[...document.querySelectorAll(${JSON.stringify(selector)})].find((e) => e.textContent.trim() === ${JSON.stringify(text)})`

/** Clicks, through real input, the element the script finds. */
async function clickFound(p: Program, find: string) {
  const found = await p.exec<boolean>(
    `document.querySelectorAll('[data-bench-target]').forEach((e) => e.removeAttribute('data-bench-target'))
     const e = ${find}
     if (e) e.setAttribute('data-bench-target', '')
     return !!e`,
  )
  if (!found) throw new Error(`${p.name}: nothing found for ${find}`)
  await p.click('[data-bench-target]')
}

const card = `[...document.querySelectorAll('.project-card')].find((c) => c.textContent.includes(${JSON.stringify(PROJECT_NAME)}))`
const sidebar = (label: string) => byText('.sidebar-entry', label)
const viewOption = (label: string) => byText('.view-switch button', label)

export type Record = (action: Action, result: Settled) => void

/**
 * Loads the document afresh, signs in and makes every interaction `runs`
 * times, handing each measurement to `record`.
 */
export async function runActions(p: Program, doc: string, runs: number, profiled: boolean, record: Record) {
  await p.reload(doc, profiled)
  await signIn(p, ADMIN)
  await waitInPage(p, READY.list)
  await sleep(500)
  const measure = async (action: Action, act: () => Promise<void>, ready: string) => {
    await p.exec('window.__bench.arm()')
    await act()
    record(action, await p.settle(ready))
  }

  // A section that fails is told and the next one goes on from a fresh start of its own.
  const section = async (action: Action, body: () => Promise<void>) => {
    try {
      await body()
    } catch (e) {
      record(action, { error: String((e as Error).message ?? e).split('\n')[0] })
    }
  }

  await section('open', async () => {
    for (let i = 0; i < runs; i++) {
      await measure('open', () => clickFound(p, card), READY.detail)
      await measure('back', () => p.click('button[aria-label="Voltar"]'), READY.list)
    }
  })
  await section('completed', async () => {
    for (let i = 0; i < runs; i++) {
      await measure('completed', () => clickFound(p, sidebar('Concluídos')), READY.completed)
      await clickFound(p, sidebar('Projetos'))
      await waitInPage(p, READY.list)
      await sleep(300)
    }
  })

  await clickFound(p, card)
  await waitInPage(p, READY.detail)
  await sleep(300)
  await section('status', async () => {
    const firstStatus = `document.querySelector('.step-list .step-item .status-select')`
    for (let i = 0; i < runs; i++) {
      const doing = await p.exec<boolean>(`return ${firstStatus}.classList.contains('status-doing')`)
      await p.click('.step-list .step-item .status-select')
      await waitInPage(p, `document.querySelector('.p-select-overlay [role="option"]')`)
      await sleep(200)
      const [label, value] = doing ? ['A fazer', 'todo'] : ['Em andamento', 'doing']
      await measure(
        'status',
        () => clickFound(p, byText('.p-select-overlay [role="option"]', label)),
        `${firstStatus}.classList.contains('status-${value}') && !document.querySelector('.p-select-overlay')`,
      )
    }
  })
  await section('search', async () => {
    const searchField = `document.querySelector('.step-list .search input')`
    for (let i = 0; i < runs; i++) {
      await p.exec(`${searchField}.focus()`)
      await measure('search', () => p.keys('7'), `${searchField}.value === '7'`)
      await p.keys('Backspace')
      await waitInPage(p, `${searchField}.value === ''`)
      await sleep(300)
    }
  })

  await section('toKanban', async () => {
    for (let i = 0; i < runs; i++) {
      await measure('toKanban', () => clickFound(p, viewOption('Kanban')), READY.kanban)
      await measure('toGantt', () => clickFound(p, viewOption('Gantt')), READY.gantt)
      await measure('toList', () => clickFound(p, viewOption('Lista')), READY.listView)
    }
  })

  await section('drop', async () => {
    await clickFound(p, viewOption('Kanban'))
    await waitInPage(p, READY.kanban)
    await sleep(300)
    for (let i = 0; i < runs; i++) {
      const id = await p.exec<string>(
        `const c = document.querySelector('.column-body[data-status="todo"] .kanban-card'); c.focus(); return c.dataset.stepId`,
      )
      await waitInPage(p, `document.activeElement?.dataset?.stepId === ${JSON.stringify(id)}`, 10_000)
      await sleep(200)
      await p.keys('Space')
      await waitInPage(p, `document.querySelector('.kb-lifted')`, 10_000)
      await p.keys('ArrowRight')
      await waitInPage(p, `document.querySelector('.column-body[data-status="doing"] .kb-lifted')`, 10_000)
      await sleep(200)
      await measure(
        'drop',
        () => p.keys('Space'),
        `!document.querySelector('.kb-lifted') && document.querySelector('.column-body[data-status="doing"] [data-step-id="${id}"]') !== null`,
      )
    }
  })
  await section('gantt', async () => {
    await clickFound(p, viewOption('Gantt'))
    await waitInPage(p, READY.gantt)
    await sleep(300)
    for (let i = 0; i < runs; i++) {
      // The same bar each time; the key is pressed once it has the focus, and
      // the run ends once the bar has moved (a key that went elsewhere is a
      // run that did not settle, never a figure).
      const id = await p.exec<string>(`return document.querySelector('.gantt .bar').dataset.stepId`)
      const bar = `document.querySelector('.gantt .bar[data-step-id="${id}"]')`
      await p.exec(`${bar}.focus()`)
      await waitInPage(p, `document.activeElement === ${bar}`, 10_000)
      const before = await p.exec<string>(`return ${bar}.getAttribute('style')`)
      await sleep(200)
      await measure('gantt', () => p.keys('ArrowRight'), `${bar}?.getAttribute('style') !== ${JSON.stringify(before)}`)
    }
  })
}
