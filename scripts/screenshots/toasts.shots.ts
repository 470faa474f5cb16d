import { mkdirSync } from 'node:fs'
import { inject, test } from 'vitest'
import { openSession } from '../../e2e/browser/browser'
import { THEME_KEY } from '../../e2e/browser/pageActions'
import { ADMIN, chooseView, loadProject, projectDoc } from '../../e2e/browser/projectFixture'

// Toasts over the working area: a step removed in the list, a step added on
// the board, in both themes and at both window sizes.

const OUT = 'build/screenshots'
const baseUrl = inject('baseUrl')
mkdirSync(OUT, { recursive: true })

const TITLES = ['Fundação', 'Estrutura', 'Alvenaria', 'Instalações hidráulicas', 'Instalações elétricas', 'Cobertura']

test.each([
  ['light', 960, 600],
  ['light', 1280, 800],
  ['dark', 960, 600],
  ['dark', 1280, 800],
] as const)('toasts over a project, %s %ix%i', async (theme, width, height) => {
  const s = await openSession({ width, height })
  const { page } = s
  try {
    await page.addInitScript(([k, v]) => localStorage.setItem(k, v), [THEME_KEY, theme] as const)
    await loadProject(page, baseUrl, await projectDoc(TITLES.map((title) => ({ title }))), ADMIN)
    const name = `${theme}-${width}x${height}`
    await page.locator('.project-detail').evaluate((el) => el.scrollTo(0, el.scrollHeight))
    await page.locator('.step-item').first().getByRole('button', { name: 'Remover etapa' }).click()
    await page.locator('.p-toast-message').first().waitFor()
    await page.locator('.project-detail').evaluate((el) => el.scrollTo(0, el.scrollHeight))
    await page.mouse.move(0, 0)
    await page.waitForTimeout(500)
    await page.screenshot({ path: `${OUT}/toast-list-${name}.png` })
    await chooseView(page, 'Kanban')
    await page.getByLabel('Título da nova etapa').fill('Pintura externa do bloco B')
    await page.keyboard.press('Enter')
    await page.waitForTimeout(600)
    await page.mouse.move(0, 0)
    await page.screenshot({ path: `${OUT}/toast-board-${name}.png` })
  } finally {
    await s.close()
  }
})
