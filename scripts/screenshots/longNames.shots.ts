import { mkdirSync } from 'node:fs'
import { inject, test } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession } from '../../e2e/browser/browser'
import { seedDocument, signIn, signOut, THEME_KEY } from '../../e2e/browser/pageActions'
import { HUGE, LONG, longNamesDocument, TURNED, USER_PASSWORD } from '../../e2e/browser/longNamesDocument'

// Every screen with names, titles and descriptions that are one long word,
// and names holding a right-to-left override.

const OUT = 'build/screenshots'
const baseUrl = inject('baseUrl')
mkdirSync(OUT, { recursive: true })

async function go(page: Page, entry: string) {
  await page.locator('.sidebar-entry', { hasText: entry }).click()
  await page.waitForTimeout(300)
}

test.each([
  ['light', 960, 600],
  ['light', 1280, 800],
  ['dark', 960, 600],
  ['dark', 1280, 800],
] as const)('long names everywhere, %s %ix%i', async (theme, width, height) => {
  const s = await openSession({ width, height })
  const page = s.page
  const name = `${theme}-${width}x${height}`
  const shot = (what: string) => page.screenshot({ path: `${OUT}/long-${what}-${name}.png` })
  try {
    await seedDocument(page, await longNamesDocument())
    await page.addInitScript(([k, v]) => localStorage.setItem(k, v), [THEME_KEY, theme] as const)
    await page.goto(baseUrl)
    await signIn(page, 'admin', 'kiwiq')
    await page.locator('.project-card').first().waitFor()
    await page.mouse.move(0, 0)
    await page.waitForTimeout(300)
    await shot('projects')

    await page.locator('.project-card', { hasText: LONG.project.slice(0, 20) }).click()
    await page.locator('.project-detail').waitFor()
    await page.waitForTimeout(300)
    await shot('project')
    await page.locator('.project-detail').evaluate((el) => el.scrollTo(0, el.scrollHeight))
    await page.waitForTimeout(200)
    await shot('steps')
    await page.locator('.view-switch').getByText('Kanban', { exact: true }).click()
    await page.waitForTimeout(300)
    await shot('kanban')
    await page.locator('.view-switch').getByText('Gantt', { exact: true }).click()
    await page.waitForTimeout(300)
    await shot('gantt')
    await page.getByRole('button', { name: 'Excluir projeto' }).click()
    await page.waitForTimeout(300)
    await shot('confirm')
    await page.getByRole('button', { name: 'Cancelar' }).click()
    await page.getByRole('button', { name: 'Voltar' }).click()
    await page.locator('.project-card', { hasText: TURNED.project }).click()
    await page.locator('.project-detail').waitFor()
    await page.getByRole('button', { name: 'Excluir projeto' }).click()
    await page.waitForTimeout(300)
    await shot('confirm-turned')
    await page.getByRole('button', { name: 'Cancelar' }).click()
    await page.getByRole('button', { name: 'Voltar' }).click()
    await page.locator('.project-card', { hasText: HUGE.slice(0, 20) }).click()
    await page.getByRole('button', { name: 'Excluir projeto' }).click()
    await page.waitForTimeout(300)
    await shot('confirm-huge')
    await page.getByRole('button', { name: 'Cancelar' }).click()
    await page.getByRole('button', { name: 'Voltar' }).click()
    await page.getByRole('button', { name: 'Novo projeto' }).click()
    await page.waitForTimeout(300)
    await page.locator('.p-dialog .p-select').first().click()
    await page.getByRole('option', { name: LONG.client }).click()
    await page.locator('.p-dialog .p-select').first().click()
    await page.waitForTimeout(300)
    await shot('new-project-select')
    await page.keyboard.press('Escape')
    await page.locator('.p-dialog').getByRole('button', { name: 'Cancelar' }).click()
    await page.locator('.p-dialog').waitFor({ state: 'detached' })

    for (const [entry, what] of [
      ['Templates', 'templates'],
      ['Clientes', 'clients'],
      ['Usuários', 'users'],
      ['Concluídos', 'completed'],
    ] as const) {
      await go(page, entry)
      await page.waitForTimeout(500)
      await shot(what)
    }
    await go(page, 'Templates')
    await page.getByRole('button', { name: 'Novo template' }).click()
    await page.locator('#template-name').fill(LONG.template)
    await page.getByRole('textbox', { name: 'Título da etapa', exact: true }).fill(LONG.step)
    await page.getByRole('textbox', { name: 'Descrição da etapa', exact: true }).fill(LONG.description)
    await page.getByRole('button', { name: 'Adicionar etapa' }).click()
    await page.waitForTimeout(300)
    await shot('new-template')
    await page.locator('.p-dialog').getByRole('button', { name: 'Cancelar' }).click()
    await page.locator('.p-dialog').waitFor({ state: 'detached' })
    await go(page, 'Clientes')
    await page.locator('.p-datatable-tbody tr').first().getByRole('button', { name: 'Excluir' }).click()
    await page.waitForTimeout(300)
    await shot('confirm-client')
    await page.getByRole('button', { name: 'Cancelar' }).click()
    await signOut(page)
    await signIn(page, LONG.user, USER_PASSWORD)
    await page.waitForTimeout(300)
    await shot('common-user')
  } finally {
    await s.close()
  }
})
