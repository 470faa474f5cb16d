// The Gantt chart of projects whose dates span one year, 1 000 years and
// 9 000 years, and of a project with 20 000 steps without dates, in headless
// Chromium at 1280 × 800: the time from choosing "Gantt" to the first frame
// painted with the chart, at "Dias" and at "Meses", and the elements the
// chart holds then. Prints medians; asserts nothing. OBRIVO_BENCH_ROOT names
// another checkout's folder to measure its dist/ instead; OBRIVO_BENCH_SPANS
// (names, comma-separated) and OBRIVO_BENCH_RUNS narrow the runs.
import { fileURLToPath } from 'node:url'
import { afterAll, beforeAll, it } from 'vitest'
import { clickView, figure, figureText, timeToPaint } from './paintTiming'
import { openSession, type Session } from '../e2e/browser/browser'
import { startPreview, type PreviewServer } from '../e2e/browser/server'
import { ADMIN, loadProject, projectDoc, type StepSeed } from '../e2e/browser/projectFixture'

const RUNS = Number(process.env.OBRIVO_BENCH_RUNS ?? 3)
const SPANS: [string, StepSeed[]][] = [
  [
    '1 year',
    [
      { title: 'A', start: '2026-01-05', end: '2026-02-01' },
      { title: 'B', start: '2026-11-01', end: '2026-12-20' },
    ],
  ],
  [
    '1 000 years',
    [
      { title: 'A', start: '2026-03-05', end: '2026-03-10' },
      { title: 'B', start: '3026-03-01', end: '3026-03-05' },
    ],
  ],
  [
    '9 000 years',
    [
      { title: 'A', start: '0999-03-05', end: '0999-03-10' },
      { title: 'B', start: '9999-03-01', end: '9999-03-05' },
    ],
  ],
  [
    '20 000 undated',
    [
      { title: 'A', start: '2026-03-05', end: '2026-03-10' },
      ...Array.from({ length: 20_000 }, (_, i) => ({ title: `Etapa ${i}` })),
    ],
  ],
]
const ONLY = process.env.OBRIVO_BENCH_SPANS?.split(',')

let server: PreviewServer
let session: Session

beforeAll(async () => {
  server = await startPreview(process.env.OBRIVO_BENCH_ROOT ?? fileURLToPath(new URL('..', import.meta.url)))
  session = await openSession({ width: 1280, height: 800 })
}, 120_000)
afterAll(async () => {
  await session?.close()
  server?.stop()
})

it('prints the time to paint charts of long spans', async () => {
  const page = session.page
  const rows: string[] = []
  for (const [name, seeds] of SPANS) {
    if (ONLY && !ONLY.includes(name)) continue
    await loadProject(page, server.url, await projectDoc(seeds), ADMIN)
    for (const scale of ['Dias', 'Meses']) {
      const times: number[] = []
      try {
        // The chart opens at the scale chosen last. A frozen page answers late: no time limits here.
        await page.evaluate(clickView('Gantt'))
        await page.locator('.gantt .bar').first().waitFor({ timeout: 600_000 })
        const button = page.locator('.gantt-scale').getByRole('button', { name: scale, exact: true })
        if ((await button.getAttribute('aria-pressed')) !== 'true') await button.click({ timeout: 600_000 })
        for (let run = 0; run < RUNS; run++) {
          await page.evaluate(clickView('Lista'))
          await page.locator('.gantt').waitFor({ state: 'detached', timeout: 600_000 })
          times.push(await timeToPaint(page, clickView('Gantt'), `document.querySelector('.gantt .bar') !== null`))
        }
      } catch (failure) {
        rows.push(`  ${name.padEnd(15)} ${scale.padEnd(6)} gave up: ${String(failure).split('\n')[0]}`)
        console.log(rows.at(-1))
        break
      }
      const elements = await page.evaluate(() => document.querySelectorAll('.gantt *').length)
      rows.push(`  ${name.padEnd(15)} ${scale.padEnd(6)} ${figureText(figure(times))}  ${elements} elements`)
      console.log(rows.at(-1))
    }
  }
  console.log(['', `Gantt chart by span in Chromium (median of ${RUNS}; 1280 × 800)`, ...rows, ''].join('\n'))
}, 900_000)
