import { mkdirSync } from 'node:fs'
import { inject, test } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession } from '../../e2e/browser/browser'
import { signIn, THEME_KEY } from '../../e2e/browser/pageActions'

const OUT = 'build/screenshots'
const baseUrl = inject('baseUrl')
mkdirSync(OUT, { recursive: true })

async function go(page: Page, entry: string) {
  await page.locator('.sidebar-entry', { hasText: entry }).click()
  await page.waitForTimeout(300)
  // A table still loading would be pictured under its spinner.
  await page.locator('.p-datatable-mask').waitFor({ state: 'detached' })
}

test.each([
  ['light', 960, 600],
  ['light', 1280, 800],
  ['dark', 960, 600],
  ['dark', 1280, 800],
] as const)('administration screens, %s %ix%i', async (theme, width, height) => {
  const s = await openSession({ width, height })
  const page = s.page
  const name = `${theme}-${width}x${height}`
  const shot = (what: string) => page.screenshot({ path: `${OUT}/admin-${what}-${name}.png` })
  try {
    await page.addInitScript(([k, v]) => localStorage.setItem(k, v), [THEME_KEY, theme] as const)
    await page.goto(baseUrl)
    await signIn(page, 'admin', 'kiwiq')

    await go(page, 'Clientes')
    for (let i = 0; i < 11; i++) {
      await page.getByRole('button', { name: 'Novo cliente' }).click()
      await page.locator('#client-name').fill(`Cliente ${String(i + 1).padStart(2, '0')} Comércio e Serviços Ltda`)
      if (i === 0) await page.locator('#client-doc').pressSequentially('11222333000181')
      await page
        .getByRole('button', { name: 'Salvar' })
        .click({ timeout: 3000 })
        .catch(async (e) => {
          await shot(`failed-${i}`)
          throw e
        })
      await page.locator('.p-dialog').waitFor({ state: 'detached' })
    }
    await page.waitForTimeout(3000)
    await shot('clients')
    await page.getByRole('button', { name: 'Novo cliente' }).click()
    await page.locator('#client-name').fill('Nova')
    await page.locator('#client-doc').pressSequentially('5299822472')
    await page.waitForTimeout(300)
    await shot('client-dialog-error')
    await page.getByRole('button', { name: 'Cancelar' }).click()

    await go(page, 'Usuários')
    await shot('users')
    await page.getByRole('button', { name: 'Novo usuário' }).click()
    await page.locator('#new-user-name').fill('ab')
    await page.locator('#new-user-password').fill('1234')
    await page.waitForTimeout(300)
    await shot('user-dialog')
    await page.getByRole('button', { name: 'Cancelar' }).click()

    await go(page, 'Templates')
    await page.getByRole('button', { name: 'Novo template' }).click()
    await page.locator('#template-name').fill('Implantação padrão')
    for (const title of ['Kickoff', 'Levantamento de requisitos', 'Configuração']) {
      await page.getByPlaceholder('Título da etapa', { exact: true }).fill(title)
      await page.getByPlaceholder('Título da etapa', { exact: true }).press('Enter')
    }
    await page.waitForTimeout(300)
    await shot('template-dialog')
    await page.locator('.p-dialog-footer').getByRole('button', { name: 'Criar' }).click()
    await page.locator('.template-detail').waitFor()
    await page.getByRole('button', { name: 'Detalhes' }).first().click()
    await page.waitForTimeout(400)
    await shot('template-detail')
    await page.getByRole('button', { name: 'Voltar' }).click()
    await page.waitForTimeout(400)
    await shot('templates')

    await go(page, 'Projetos')
    await page.getByRole('button', { name: 'Novo projeto' }).click()
    await page.waitForTimeout(400)
    await shot('project-dialog')
    await page.getByRole('button', { name: 'Cancelar' }).click()

    await go(page, 'Concluídos')
    await shot('completed')
  } finally {
    await s.close()
  }
})
