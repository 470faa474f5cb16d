import { mkdirSync } from 'node:fs'
import { inject, test } from 'vitest'
import { openSession } from '../../e2e/browser/browser'
import { THEME_KEY } from '../../e2e/browser/pageActions'
import { ADMIN, COMMON, chooseView, loadProject, projectDoc } from '../../e2e/browser/projectFixture'

// Step editing in both themes and both window sizes: the focused side-bar
// entry, a date that does not exist, a refused undo, a common user finishing
// a project, and a new template with a step typed but not added.

const OUT = 'build/screenshots'
const baseUrl = inject('baseUrl')
mkdirSync(OUT, { recursive: true })

const SIZES = [
  [1280, 800],
  [960, 600],
] as const

test.each((['light', 'dark'] as const).flatMap((theme) => SIZES.map(([w, h]) => [theme, w, h] as const)))(
  'step editing, %s, %i×%i',
  async (theme, width, height) => {
    const s = await openSession({ width, height })
    const { page } = s
    const shot = (name: string) => page.screenshot({ path: `${OUT}/editing-${name}-${theme}-${width}x${height}.png` })
    try {
      await page.addInitScript(([k, v]) => localStorage.setItem(k, v), [THEME_KEY, theme] as const)
      const doc = await projectDoc([
        { title: 'Projeto', start: '2027-03-10', end: '2027-03-20', weight: 2 },
        { title: 'Licença', status: 'done' },
      ])
      await loadProject(page, baseUrl, doc, ADMIN)

      await page.keyboard.press('Shift')
      await page.locator('.sidebar-entry.active').focus()
      await shot('sidebar-focus')

      const row = page.locator('.step-item').first()
      await row.getByRole('button', { name: 'Detalhes' }).click()
      const start = row.getByLabel('Início', { exact: true })
      await start.fill('31/02/2027')
      await start.press('Enter')
      await row.getByRole('alert').waitFor()
      await page.keyboard.press('Escape')
      await shot('impossible-date')

      // An earlier change's "Desfazer" after the same field changed again.
      const title = row.getByLabel('Título da etapa')
      await title.fill('Projeto executivo')
      await title.press('Enter')
      const undo = page.locator('.p-toast-message').getByRole('button', { name: 'Desfazer' })
      await undo.waitFor()
      await title.fill('Projeto básico')
      await undo.click()
      await page.getByText('Não foi possível desfazer').waitFor()
      await shot('undo-refused')

      await loadProject(page, baseUrl, doc, COMMON)
      await chooseView(page, 'Lista')
      await page.locator('.step-item').first().locator('.status-select').click()
      await page.getByRole('option', { name: 'Concluída' }).click()
      await page.getByText('Projeto concluído').waitFor()
      await page.waitForTimeout(400)
      await shot('completed-common')

      await loadProject(page, baseUrl, doc, ADMIN)
      await page.locator('.sidebar-entry', { hasText: 'Templates' }).click()
      await page.getByRole('button', { name: 'Novo template' }).click()
      const dialog = page.locator('.p-dialog', { hasText: 'Novo template' })
      await dialog.locator('#template-name').fill('Implantação')
      await dialog.getByLabel('Título da etapa').fill('Treinamento')
      await shot('template-typed-step')
      await dialog.getByRole('button', { name: 'Criar' }).click()
      await dialog.waitFor({ state: 'detached' })
      await page.waitForTimeout(600)
      await shot('template-created')
    } finally {
      await s.close()
    }
  },
)
