import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import type { Step } from '../../service/types'
import { openSession, type Session } from './browser'
import { ADMIN, chooseView, loadProject, projectDoc, storedDoc, type StepSeed } from './projectFixture'

// Every kind of step change in the real page, taken back with Ctrl+Z or the
// toast's "Desfazer" and made again with Ctrl+Shift+Z: the stored document
// follows each time.

const baseUrl = inject('baseUrl')
let s: Session
let page: Page

beforeAll(async () => {
  s = await openSession({ width: 1280, height: 800 })
  page = s.page
})
afterAll(async () => {
  await s?.close()
})

const SEEDS: StepSeed[] = [
  { title: 'Projeto', start: '2024-03-10', end: '2024-03-20', weight: 2 },
  { title: 'Licença' },
  { title: 'Orçamento', status: 'doing' },
  { title: 'Vistoria', status: 'done' },
]

/** The stored steps by position, without ids: a removed step comes back with a new one. */
async function storedSteps(): Promise<Omit<Step, 'id'>[]> {
  const steps = (await storedDoc(page)).projects[0].steps
  return [...steps].sort((a, b) => a.position - b.position).map(({ id: _id, ...rest }) => rest)
}

const card = (title: string) => page.locator('.kanban-card', { hasText: title })
const row = (n: number) => page.locator('.step-item').nth(n)

async function dragTo(from: Locator, status: string) {
  const a = (await from.boundingBox())!
  const b = (await page.locator(`.column-body[data-status="${status}"]`).boundingBox())!
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2)
  await page.mouse.down()
  await page.mouse.move(a.x + a.width / 2 + 4, a.y + a.height / 2 + 4, { steps: 2 })
  await page.mouse.move(b.x + b.width / 2, b.y + b.height - 16, { steps: 12 })
  await page.waitForTimeout(250)
  await page.mouse.move(b.x + b.width / 2, b.y + b.height - 15)
  await page.mouse.up()
}

async function keys(locator: Locator, ...pressed: string[]) {
  await locator.focus()
  for (const key of pressed) await page.keyboard.press(key)
}

// Each kind of change: the view it is made in, and how the user makes it.
const CHANGES: [string, 'Lista' | 'Kanban' | 'Gantt', () => Promise<void>][] = [
  ['status by a drop', 'Kanban', () => dragTo(card('Licença'), 'done')],
  ['status by the keyboard move', 'Kanban', () => keys(card('Licença'), 'Space', 'ArrowRight', 'Space')],
  ['order by the keyboard', 'Kanban', () => keys(card('Projeto'), 'Space', 'ArrowDown', 'Space')],
  ['weight', 'Lista', () => row(0).getByRole('radio', { name: 'Peso 4' }).click()],
  ['dates, by the Gantt keys', 'Gantt', () => keys(page.locator('.bar').first(), 'ArrowRight')],
  [
    'title',
    'Lista',
    async () => {
      await row(1).getByLabel('Título da etapa').fill('Licença da prefeitura')
      await page.keyboard.press('Enter')
    },
  ],
  ['removal', 'Lista', () => row(1).getByRole('button', { name: 'Remover etapa' }).click()],
  [
    'a new step',
    'Lista',
    async () => {
      await page.getByLabel('Título da nova etapa').fill('Pintura')
      await page.keyboard.press('Enter')
    },
  ],
]

/** Waits until the stored steps differ from `before` and stop changing, and gives them. */
async function changedFrom(before: unknown) {
  await expect.poll(() => storedSteps()).not.toEqual(before)
  await page.waitForTimeout(200)
  return storedSteps()
}

// The keys act outside text fields: leave the one a change may have focused.
const leaveField = () => page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur())

describe('undo and redo of step changes', () => {
  it.each(CHANGES)('%s: Ctrl+Z gives back the stored steps, Ctrl+Shift+Z the change', async (_, view, change) => {
    await loadProject(page, baseUrl, await projectDoc(SEEDS), ADMIN)
    await chooseView(page, view)
    const before = await storedSteps()
    await change()
    const after = await changedFrom(before)
    await leaveField()
    await page.keyboard.press('Control+z')
    await expect.poll(() => storedSteps()).toEqual(before)
    await expect
      .poll(() => page.locator('.p-toast-message').allInnerTexts())
      .toContainEqual(expect.stringContaining('Alteração desfeita'))
    await page.keyboard.press('Control+Shift+z')
    await expect.poll(() => storedSteps()).toEqual(after)
  })

  it.each(CHANGES)('%s: "Desfazer" in its toast gives back the stored steps', async (_, view, change) => {
    await loadProject(page, baseUrl, await projectDoc(SEEDS), ADMIN)
    await chooseView(page, view)
    const before = await storedSteps()
    await change()
    await changedFrom(before)
    const toast = page.locator('.p-toast-message-info')
    await toast.getByRole('button', { name: 'Desfazer' }).click()
    await expect.poll(() => storedSteps()).toEqual(before)
    await page.keyboard.press('Control+y')
    await expect.poll(() => storedSteps()).not.toEqual(before)
  })

  it("in a text field being edited Ctrl+Z is the field's own, and the stored steps stay", async () => {
    await loadProject(page, baseUrl, await projectDoc(SEEDS), ADMIN)
    const before = await storedSteps()
    await row(0).getByRole('radio', { name: 'Peso 4' }).click()
    const changed = await changedFrom(before)
    await page.getByLabel('Título da nova etapa').fill('Pintura')
    await page.keyboard.press('Control+z')
    await page.waitForTimeout(300)
    expect(await storedSteps()).toEqual(changed)
  })
})
