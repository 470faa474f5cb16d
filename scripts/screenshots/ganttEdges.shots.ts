import { mkdirSync } from 'node:fs'
import { inject, test } from 'vitest'
import { openSession } from '../../e2e/browser/browser'
import { THEME_KEY } from '../../e2e/browser/pageActions'
import { ADMIN, chooseView, loadProject, projectDoc, type StepSeed } from '../../e2e/browser/projectFixture'

// The Gantt chart at the edges: a span of a thousand years at "Dias" and
// at "Meses", steps whose dates it cannot read listed without dates, and the
// question asked before a date typed far from today is stored.

const OUT = 'build/screenshots'
const baseUrl = inject('baseUrl')
mkdirSync(OUT, { recursive: true })

const SEEDS: StepSeed[] = [
  { title: 'Fundação', start: '2026-03-05', end: '2026-03-20' },
  { title: 'Estrutura', start: '2026-03-18', end: '2026-03-10' },
  { title: 'Cobertura (ano digitado errado)', start: '3026-03-01', end: '3026-03-05' },
  { title: 'Data com barras', start: '2026/03/05', end: '2026-03-09' },
  ...Array.from({ length: 40 }, (_, i) => ({ title: `Etapa sem data ${i + 1}` })),
]

test.each([
  ['light', 960, 600],
  ['light', 1280, 800],
  ['dark', 960, 600],
  ['dark', 1280, 800],
] as const)('the Gantt chart over a thousand years, %s %ix%i', async (theme, width, height) => {
  const s = await openSession({ width, height })
  try {
    await s.page.addInitScript(([k, v]) => localStorage.setItem(k, v), [THEME_KEY, theme] as const)
    await loadProject(s.page, baseUrl, await projectDoc(SEEDS), ADMIN)
    await chooseView(s.page, 'Gantt')
    await s.page.locator('.gantt .bar').first().waitFor()
    const name = `${theme}-${width}x${height}`
    for (const scale of ['Dias', 'Meses']) {
      await s.page.locator('.gantt-scale').getByRole('button', { name: scale, exact: true }).click()
      await s.page.waitForTimeout(300)
      await s.page.screenshot({ path: `${OUT}/gantt-span-${scale.toLowerCase()}-${name}.png` })
    }
    await s.page.locator('.gantt').evaluate((el) => (el.scrollTop = el.scrollHeight))
    await s.page.waitForTimeout(300)
    await s.page.screenshot({ path: `${OUT}/gantt-undated-end-${name}.png` })
    await s.page.locator('.gantt').evaluate((el) => (el.scrollTop = 0))
    await s.page.locator('.gantt .bar').first().focus()
    await s.page.keyboard.press('Enter')
    const end = s.page.locator('.editor-box').getByLabel('Fim', { exact: true })
    await end.fill('20/03/3026')
    await end.press('Enter')
    await s.page.locator('.p-confirmdialog').waitFor()
    await s.page.waitForTimeout(300)
    await s.page.screenshot({ path: `${OUT}/gantt-far-date-${name}.png` })
  } finally {
    await s.close()
  }
})
