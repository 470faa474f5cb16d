import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import { openSession, type Session } from './browser'
import {
  ADMIN,
  COMMON,
  chooseView,
  loadProject,
  projectDoc,
  storedOrder,
  storedStep,
  type StepSeed,
} from './projectFixture'

// The Kanban board and the Gantt chart in the real page: pointer drags as a
// mouse makes them, the same moves through the keyboard, and what is stored.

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

const BOARD: StepSeed[] = [
  { title: 'Projeto' },
  { title: 'Licença' },
  { title: 'Orçamento', status: 'doing' },
  { title: 'Demolição', status: 'doing' },
  { title: 'Vistoria', status: 'done' },
]
const AFTER_PROJETO_TO_DOING = ['Licença:todo', 'Orçamento:doing', 'Demolição:doing', 'Projeto:doing', 'Vistoria:done']

const card = (title: string) => page.locator('.kanban-card', { hasText: title })
const column = (status: string) => page.locator(`.column-body[data-status="${status}"]`)
const columnTitles = (status: string) => column(status).locator('.card-title').allInnerTexts()

async function centre(locator: Locator) {
  const box = (await locator.boundingBox())!
  return { x: box.x + box.width / 2, y: box.y + box.height / 2, box }
}

/**
 * Presses on the element, moves in small steps to the point and releases, as
 * a hand does. It rests a moment before letting go, so the placeholder's
 * animation is over and the drop place is the one under the pointer.
 */
async function pointerDrag(from: Locator, to: { x: number; y: number }) {
  const start = await centre(from)
  await page.mouse.move(start.x, start.y)
  await page.mouse.down()
  await page.mouse.move(start.x + 4, start.y + 4, { steps: 2 })
  await page.mouse.move(to.x, to.y, { steps: 12 })
  await page.waitForTimeout(250)
  await page.mouse.move(to.x, to.y + 1)
  await page.mouse.up()
}

/** A point in a column's drop area, below its cards (the area fills the column's height). */
async function columnBottom(status: string) {
  const box = (await column(status).boundingBox())!
  return { x: box.x + box.width / 2, y: box.y + box.height - 16 }
}

async function press(locator: Locator, ...keys: string[]) {
  await locator.focus()
  for (const key of keys) await page.keyboard.press(key)
}

async function openBoard(who = ADMIN) {
  await loadProject(page, baseUrl, await projectDoc(BOARD), who)
  await chooseView(page, 'Kanban')
  await card('Projeto').waitFor()
}

describe('Kanban board', () => {
  it('a card dragged from "A fazer" to the bottom of "Em andamento" stores status "doing" and the whole board order', async () => {
    await openBoard()
    await pointerDrag(card('Projeto'), await columnBottom('doing'))
    await expect.poll(() => storedOrder(page)).toEqual(AFTER_PROJETO_TO_DOING)
    expect(await columnTitles('doing')).toEqual(['Orçamento', 'Demolição', 'Projeto'])
    expect(await page.getByRole('dialog').count()).toBe(0)
  })

  it('the same move through the keyboard, with the live region telling where the card is', async () => {
    await openBoard()
    await press(card('Projeto'), 'Space')
    await expect.poll(() => card('Projeto').getAttribute('class')).toContain('kb-lifted')
    await page.keyboard.press('ArrowRight')
    await page.keyboard.press('ArrowDown')
    await page.keyboard.press('ArrowDown')
    await expect
      .poll(() => page.locator('[aria-live="polite"]').innerText())
      .toBe('Etapa "Projeto" movida para Em andamento, posição 3 de 3.')
    expect(await page.evaluate(() => document.activeElement?.textContent)).toContain('Projeto')
    await page.keyboard.press('Space')
    await expect.poll(() => storedOrder(page)).toEqual(AFTER_PROJETO_TO_DOING)
  })

  it('a drag within a column stores only the order', async () => {
    await openBoard()
    await pointerDrag(card('Projeto'), await columnBottom('todo'))
    await expect
      .poll(() => storedOrder(page))
      .toEqual(['Licença:todo', 'Projeto:todo', 'Orçamento:doing', 'Demolição:doing', 'Vistoria:done'])
  })

  it('the keyboard moves within a column too, and Escape puts the card back storing nothing', async () => {
    await openBoard()
    await press(card('Orçamento'), 'Space', 'ArrowLeft', 'ArrowDown', 'Escape')
    expect(await columnTitles('doing')).toEqual(['Orçamento', 'Demolição'])
    await press(card('Orçamento'), 'Space', 'ArrowDown', 'Space')
    await expect
      .poll(() => storedOrder(page))
      .toEqual(['Projeto:todo', 'Licença:todo', 'Demolição:doing', 'Orçamento:doing', 'Vistoria:done'])
  })

  it.each([
    ['pointer', async () => pointerDrag(card('Licença'), await columnBottom('done'))],
    ['keyboard', async () => press(card('Licença'), 'Space', 'ArrowRight', 'ArrowRight', 'Space')],
  ])("a common user's drop by %s changes the status and nothing else", async (_, move) => {
    await openBoard(COMMON)
    const before = await storedStep(page, 'Licença')
    await move()
    await expect.poll(async () => (await storedStep(page, 'Licença')).status).toBe('done')
    const after = await storedStep(page, 'Licença')
    expect({ ...after, status: before.status, position: before.position }).toEqual(before)
    expect(await page.locator('.p-toast-message-error').count()).toBe(0)
  })
})

// A long project: each column draws only the cards in and near its view.
const LONG = 120
const LONG_BOARD: StepSeed[] = [
  ...Array.from({ length: LONG }, (_, i) => ({ title: `Tarefa ${i + 1}` })),
  ...Array.from({ length: LONG }, (_, i) => ({ title: `Em curso ${i + 1}`, status: 'doing' as const })),
]
const longTitles = (name: string, status: string) =>
  Array.from({ length: LONG }, (_, i) => `${name} ${i + 1}:${status}`)
const exactCard = (title: string) =>
  page.locator('.kanban-card').filter({ has: page.getByText(title, { exact: true }) })

/** Scrolls a column until the card shows. */
async function scrollTo(status: string, title: string) {
  await column(status).evaluate((el, top) => el.scrollTo(0, top), 0)
  for (let i = 0; i < 60 && !(await exactCard(title).isVisible()); i++) {
    await column(status).evaluate((el) => el.scrollBy(0, el.clientHeight / 2))
    await page.waitForTimeout(50)
  }
  await exactCard(title).scrollIntoViewIfNeeded()
}

describe('Kanban board of a long project', () => {
  it('draws part of each column, and a card dragged in a scrolled column lands at its place in the whole list', async () => {
    await loadProject(page, baseUrl, await projectDoc(LONG_BOARD), ADMIN)
    await chooseView(page, 'Kanban')
    await exactCard('Tarefa 1').waitFor()
    expect(await column('todo').locator('.kanban-card').count()).toBeLessThan(LONG / 2)
    expect(await page.locator('.column-header').first().innerText()).toContain(String(LONG))
    await scrollTo('todo', 'Tarefa 61')
    await pointerDrag(exactCard('Tarefa 60'), await centre(exactCard('Tarefa 61')))
    const todo = longTitles('Tarefa', 'todo')
    todo.splice(59, 2, 'Tarefa 61:todo', 'Tarefa 60:todo')
    await expect.poll(() => storedOrder(page)).toEqual([...todo, ...longTitles('Em curso', 'doing')])
  })

  it('a card dragged between two scrolled columns lands beside the card it was dropped on, in the whole lists', async () => {
    await loadProject(page, baseUrl, await projectDoc(LONG_BOARD), ADMIN)
    await chooseView(page, 'Kanban')
    await scrollTo('todo', 'Tarefa 60')
    await scrollTo('doing', 'Em curso 50')
    await pointerDrag(exactCard('Tarefa 60'), await centre(exactCard('Em curso 50')))
    await expect.poll(async () => (await storedStep(page, 'Tarefa 60')).status).toBe('doing')
    const order = await storedOrder(page)
    expect(order.slice(0, LONG - 1)).toEqual(longTitles('Tarefa', 'todo').filter((t) => t !== 'Tarefa 60:todo'))
    const doing = order.slice(LONG - 1)
    // Just above or just below "Em curso 50", as the placeholder showed it; the other cards keep their order.
    expect([49, 50]).toContain(doing.indexOf('Tarefa 60:doing'))
    expect(doing.filter((t) => t !== 'Tarefa 60:doing')).toEqual(longTitles('Em curso', 'doing'))
  })

  it('a card moved by keys to a place the other column does not draw is shown there, focused, and stored there', async () => {
    await loadProject(page, baseUrl, await projectDoc(LONG_BOARD), ADMIN)
    await chooseView(page, 'Kanban')
    await scrollTo('todo', 'Tarefa 100')
    await press(exactCard('Tarefa 100'), 'Space', 'ArrowRight')
    await expect
      .poll(() => page.locator('[aria-live="polite"]').innerText())
      .toBe(`Etapa "Tarefa 100" movida para Em andamento, posição 100 de ${LONG + 1}.`)
    await expect
      .poll(() => page.evaluate(() => document.activeElement?.querySelector('.card-title')?.textContent))
      .toBe('Tarefa 100')
    expect(await exactCard('Tarefa 100').isVisible()).toBe(true)
    await page.keyboard.press('ArrowDown')
    await page.keyboard.press('Space')
    const todo = longTitles('Tarefa', 'todo').filter((t) => t !== 'Tarefa 100:todo')
    const doing = longTitles('Em curso', 'doing')
    doing.splice(100, 0, 'Tarefa 100:doing')
    await expect.poll(() => storedOrder(page)).toEqual([...todo, ...doing])
  })
})

const TIMELINE: StepSeed[] = [
  { title: 'Fundação', start: '2024-03-10', end: '2024-03-12' },
  { title: 'Telhado', start: '2024-03-08', end: '2024-03-16' },
  { title: 'Pintura' },
]

const bar = (title: string) => page.locator('.chart-row', { hasText: title }).locator('.bar')

async function openChart(who = ADMIN) {
  await loadProject(page, baseUrl, await projectDoc(TIMELINE), who)
  await chooseView(page, 'Gantt')
  await bar('Fundação').waitFor()
}

/** Width of one day column of the timeline, in pixels. */
async function dayWidth() {
  const track = (await page.locator('.row-track').first().boundingBox())!
  // 07/03 to 17/03 with the margin days: 11 day columns.
  return track.width / 11
}

const storedDates = async (title: string) => {
  const step = await storedStep(page, title)
  return [step.start_date, step.end_date]
}

describe('Gantt chart', () => {
  it('a bar dragged one day width stores both dates one day later', async () => {
    await openChart()
    const { x, y } = await centre(bar('Fundação'))
    await pointerDrag(bar('Fundação'), { x: x + (await dayWidth()), y })
    await expect.poll(() => storedDates('Fundação')).toEqual(['2024-03-11', '2024-03-13'])
    expect(await page.locator('.editor-box').count()).toBe(0)
  })

  it('the right handle dragged past the start stores a one-day step', async () => {
    await openChart()
    const handle = bar('Fundação').locator('.handle-end')
    await bar('Fundação').hover()
    const { x, y } = await centre(handle)
    await pointerDrag(handle, { x: x - 4 * (await dayWidth()), y })
    await expect.poll(() => storedDates('Fundação')).toEqual(['2024-03-10', '2024-03-10'])
  })

  it('the arrow keys move a bar by a day; with Shift only its end, never before the start', async () => {
    await openChart()
    await press(bar('Fundação'), 'ArrowRight')
    await expect.poll(() => storedDates('Fundação')).toEqual(['2024-03-11', '2024-03-13'])
    await expect.poll(() => bar('Fundação').innerText()).toBe('11/03 – 13/03')
    for (let i = 0; i < 3; i++) {
      await press(bar('Fundação'), 'Shift+ArrowLeft')
      await page.waitForTimeout(150)
    }
    await expect.poll(() => storedDates('Fundação')).toEqual(['2024-03-11', '2024-03-11'])
  })

  it('a long chart draws the rows in view; a bar far down moves by keys like any other', async () => {
    const rows = Array.from({ length: 150 }, (_, i) => ({
      title: `Marco ${i + 1}`,
      start: `2024-03-${String(1 + (i % 20)).padStart(2, '0')}`,
      end: `2024-03-${String(5 + (i % 20)).padStart(2, '0')}`,
    }))
    await loadProject(page, baseUrl, await projectDoc(rows), ADMIN)
    await chooseView(page, 'Gantt')
    await page.locator('.gantt .bar').first().waitFor()
    expect(await page.locator('.chart-row').count()).toBeLessThan(75)
    const row = page.locator('.chart-row').filter({ has: page.getByText('Marco 121', { exact: true }) })
    // The chart opens on its last rows (the project is over): from the top down.
    await page.locator('.gantt').evaluate((el) => el.scrollTo(0, 0))
    for (let i = 0; i < 60 && !(await row.isVisible()); i++) {
      await page.locator('.gantt').evaluate((el) => el.scrollBy(0, el.clientHeight / 2))
      await page.waitForTimeout(50)
    }
    await press(row.locator('.bar'), 'ArrowRight')
    await expect.poll(() => storedDates('Marco 121')).toEqual(['2024-03-02', '2024-03-06'])
    expect(await storedDates('Marco 1')).toEqual(['2024-03-01', '2024-03-05'])
  })

  it('a common user cannot move a bar; a press opens the editor box with the status field', async () => {
    await openChart(COMMON)
    const { x, y } = await centre(bar('Fundação'))
    await pointerDrag(bar('Fundação'), { x: x + 3 * (await dayWidth()), y })
    await press(bar('Fundação'), 'ArrowRight')
    await page.waitForTimeout(300)
    expect(await storedDates('Fundação')).toEqual(['2024-03-10', '2024-03-12'])
    await expect.poll(() => page.locator('.editor-box').count()).toBe(1)
    expect(await page.locator('.editor-box').innerText()).toContain('Status')
  })
})
