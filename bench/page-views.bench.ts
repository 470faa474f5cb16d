// The board and the timeline in headless Chromium, on projects of 50, 500 and
// 2 000 steps with dates spread over a year: the time from choosing "Kanban"
// (or "Gantt") to the first frame painted with the view, and from a drop
// (through the keyboard path, which emits exactly what a pointer drop
// emits) to the frame showing the board rebuilt in the new order. Prints
// medians and fastest runs, with Chromium's style and layout time; asserts
// nothing.
import { fileURLToPath } from 'node:url'
import { afterAll, beforeAll, it } from 'vitest'
import type { CDPSession, Page } from 'playwright-core'
import {
  clickView,
  figure,
  figureText,
  medianSplit,
  splitText,
  timeToPaint,
  timeWithSplit,
  type Figure,
  type Timed,
} from './paintTiming'
import { openSession, type Session } from '../e2e/browser/browser'
import { startPreview, type PreviewServer } from '../e2e/browser/server'
import { ADMIN, chooseView, loadProject, projectDoc } from '../e2e/browser/projectFixture'
import { yearOfSteps as seeds } from './yearOfSteps'

const SIZES = [50, 500, 2000]
const RUNS = 5

let server: PreviewServer
let session: Session

beforeAll(async () => {
  server = await startPreview(fileURLToPath(new URL('..', import.meta.url)))
  session = await openSession({ width: 1280, height: 800 })
}, 120_000)
afterAll(async () => {
  await session?.close()
  server?.stop()
})

// The board is shown once its columns count every step and its first cards
// stand; the board draws only the cards in view of a long column.
const boardShown = (count: number) =>
  `document.querySelector('.kanban-card') !== null && [...document.querySelectorAll('.kanban .count')].reduce((n, pill) => n + Number(pill.textContent), 0) === ${count}`

async function measureViews(page: Page, cdp: CDPSession, count: number) {
  const kanban: Timed[] = []
  const gantt: Timed[] = []
  // One untimed showing of each view first: the first size would otherwise
  // also pay for loading and compiling the views' code.
  for (const view of ['Kanban', 'Gantt'] as const) {
    await chooseView(page, view)
    await page
      .locator(view === 'Kanban' ? '.kanban-card' : '.gantt .bar')
      .first()
      .waitFor()
  }
  for (let run = 0; run < RUNS; run++) {
    await chooseView(page, 'Lista')
    await page.locator('.kanban, .gantt').waitFor({ state: 'detached' })
    kanban.push(await timeWithSplit(page, cdp, clickView('Kanban'), boardShown(count)))
    await chooseView(page, 'Lista')
    await page.locator('.kanban, .gantt').waitFor({ state: 'detached' })
    gantt.push(await timeWithSplit(page, cdp, clickView('Gantt'), `document.querySelector('.gantt .bar') !== null`))
  }
  return { kanban: medianSplit(kanban), gantt: medianSplit(gantt) }
}

/**
 * Lifts the first card of "A fazer" and moves it down one place (or to
 * "Em andamento"), then times the drop until the frame that shows the board
 * rebuilt from the store's new positions.
 */
async function measureDrop(page: Page, across: boolean) {
  await chooseView(page, 'Kanban')
  const times: number[] = []
  for (let run = 0; run < RUNS; run++) {
    const first = page.locator('.column-body[data-status="todo"] .kanban-card').first()
    const id = await first.getAttribute('data-step-id')
    await first.focus()
    await page.keyboard.press('Space')
    await page.keyboard.press(across ? 'ArrowRight' : 'ArrowDown')
    const column = across ? 'doing' : 'todo'
    times.push(
      await timeToPaint(
        page,
        `document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key: ' ', bubbles: true, cancelable: true }))`,
        // The rebuild clears the lifted mark and puts the card at its new place in its column.
        `!document.querySelector('.kb-lifted') && document.querySelector('.column-body[data-status="${column}"] [data-step-id="${id}"]') !== null`,
      ),
    )
    await page.waitForTimeout(250) // both answers of the data service arrive
  }
  return figure(times)
}

it('prints the time to paint the board and the chart, and from a drop to the new order shown', async () => {
  const page = session.page
  const cdp = await page.context().newCDPSession(page)
  await cdp.send('Performance.enable')
  const rows: string[] = []
  const results: Record<number, Record<'kanban' | 'gantt' | 'within' | 'across', Figure>> = {}
  for (const count of SIZES) {
    await loadProject(page, server.url, await projectDoc(seeds(count)), ADMIN)
    const views = await measureViews(page, cdp, count)
    const within = await measureDrop(page, false)
    const across = await measureDrop(page, true)
    results[count] = { kanban: views.kanban.total, gantt: views.gantt.total, within, across }
    const row = [
      `${String(count).padStart(5)} steps`,
      `  Kanban ${splitText(views.kanban)}`,
      `  Gantt  ${splitText(views.gantt)}`,
      `  drop within a column ${figureText(within)} | drop across ${figureText(across)}`,
    ].join('\n')
    console.log(row)
    rows.push(row)
  }
  const growth = (key: 'kanban' | 'gantt' | 'within' | 'across') => {
    const [from, to] = [results[500][key], results[2000][key]]
    return `${(to.median / from.median).toFixed(2)}× (fastest ${(to.fastest / from.fastest).toFixed(2)}×)`
  }
  console.log(
    [
      '',
      `Board and chart in Chromium (median of ${RUNS}; 1280 × 800)`,
      ...rows,
      `growth 500 → 2 000 steps (4× the steps), by medians: Kanban ${growth('kanban')}, Gantt ${growth('gantt')}, drop within ${growth('within')}, drop across ${growth('across')}`,
      '',
    ].join('\n'),
  )
}, 1_500_000)
