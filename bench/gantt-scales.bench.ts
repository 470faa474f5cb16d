// The Gantt chart of a 2 000-step project spread over a year, in headless
// Chromium at 1280 × 800: the time from choosing "Gantt" to the first frame
// painted with the chart, at each scale of the chart ("Dias", "Semanas",
// "Meses"; the scale chosen last stays while the page lives), and from a
// scale button to the frame that shows the chart at that scale. Prints
// medians and fastest runs with Chromium's style and layout time; asserts
// nothing.
import { fileURLToPath } from 'node:url'
import { afterAll, beforeAll, it } from 'vitest'
import { clickView, figureText, medianSplit, splitText, timeWithSplit, type Timed } from './paintTiming'
import { yearOfSteps } from './yearOfSteps'
import { openSession, type Session } from '../e2e/browser/browser'
import { startPreview, type PreviewServer } from '../e2e/browser/server'
import { ADMIN, chooseView, loadProject, projectDoc } from '../e2e/browser/projectFixture'

const STEPS = 2000
const RUNS = 7
const SCALES = ['Dias', 'Semanas', 'Meses'] as const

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

const clickScale = (label: string) =>
  `[...document.querySelectorAll('.gantt-scale button')].find((b) => b.textContent.trim() === '${label}').click()`
const chartAt = (label: string) =>
  `document.querySelector('.gantt .bar') !== null && document.querySelector('.gantt-scale [aria-pressed="true"]')?.textContent.trim() === '${label}'`

it('prints the time to paint the chart at each scale', async () => {
  const page = session.page
  const cdp = await page.context().newCDPSession(page)
  await cdp.send('Performance.enable')
  await loadProject(page, server.url, await projectDoc(yearOfSteps(STEPS)), ADMIN)
  await chooseView(page, 'Gantt')
  await page.locator('.gantt .bar').first().waitFor()
  // A chart without scale buttons draws days only.
  const scales: readonly string[] = (await page.locator('.gantt-scale').count()) > 0 ? SCALES : ['Dias']
  const rows: string[] = []
  for (const scale of scales) {
    const opening: Timed[] = []
    const switching: Timed[] = []
    for (let run = 0; run < RUNS; run++) {
      if (scales.length > 1) {
        // From another scale to this one, then the chart afresh at this scale.
        const other = scales[(scales.indexOf(scale) + 1) % scales.length]
        await page.locator('.gantt-scale').getByRole('button', { name: other, exact: true }).click()
        await page.waitForTimeout(100)
        switching.push(await timeWithSplit(page, cdp, clickScale(scale), chartAt(scale)))
      }
      await chooseView(page, 'Lista')
      await page.locator('.gantt').waitFor({ state: 'detached' })
      opening.push(
        await timeWithSplit(
          page,
          cdp,
          clickView('Gantt'),
          scales.length > 1 ? chartAt(scale) : `document.querySelector('.gantt .bar') !== null`,
        ),
      )
    }
    rows.push(`  ${scale.padEnd(8)} open ${splitText(medianSplit(opening))}`)
    if (switching.length > 0) rows.push(`  ${''.padEnd(8)} switch to it ${figureText(medianSplit(switching).total)}`)
  }
  console.log(['', `Gantt chart of ${STEPS} steps in Chromium (median of ${RUNS}; 1280 × 800)`, ...rows, ''].join('\n'))
}, 600_000)
