import { mkdirSync } from 'node:fs'
import { inject, test } from 'vitest'
import { openSession } from '../../e2e/browser/browser'
import { THEME_KEY } from '../../e2e/browser/pageActions'
import { ADMIN, chooseView, loadProject, projectDoc } from '../../e2e/browser/projectFixture'
import { longProjectSeeds } from '../../e2e/browser/longProject'

const OUT = 'build/screenshots'
const baseUrl = inject('baseUrl')
mkdirSync(OUT, { recursive: true })

test.each([
  ['light', 960, 600],
  ['light', 1280, 800],
  ['dark', 960, 600],
  ['dark', 1280, 800],
] as const)('the Gantt chart of a long project at each scale, %s %ix%i', async (theme, width, height) => {
  const s = await openSession({ width, height })
  try {
    await s.page.addInitScript(([k, v]) => localStorage.setItem(k, v), [THEME_KEY, theme] as const)
    await loadProject(s.page, baseUrl, await projectDoc(longProjectSeeds()), ADMIN)
    await chooseView(s.page, 'Gantt')
    await s.page.locator('.gantt .bar').first().waitFor()
    const name = `${theme}-${width}x${height}`
    for (const scale of ['Dias', 'Semanas', 'Meses', 'Projeto inteiro']) {
      await s.page.locator('.gantt-scale').getByRole('button', { name: scale, exact: true }).click()
      await s.page.getByRole('button', { name: 'Hoje' }).click()
      await s.page.waitForTimeout(300)
      await s.page.screenshot({ path: `${OUT}/gantt-${scale.toLowerCase().replace(' ', '-')}-${name}.png` })
    }
    await s.page.locator('.gantt-scale').getByRole('button', { name: 'Semanas', exact: true }).click()
    await s.page.getByRole('button', { name: 'Hoje' }).click()
    await s.page.waitForTimeout(300)
    await s.page.locator('.chart-row', { hasText: 'Revisão' }).nth(1).locator('.bar').focus()
    await s.page.waitForTimeout(300)
    await s.page.screenshot({ path: `${OUT}/gantt-focused-${name}.png` })
    await s.page.locator('.gantt .bar').nth(3).click()
    await s.page.waitForTimeout(300)
    await s.page.screenshot({ path: `${OUT}/gantt-editor-${name}.png` })
  } finally {
    await s.close()
  }
})
