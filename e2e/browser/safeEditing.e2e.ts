import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession, type Session } from './browser'
import { go, toast } from './adminDocument'
import { ADMIN, PROJECT_NAME, loadProject, projectDoc, storedDoc, storedStep, type StepSeed } from './projectFixture'

// The guards around editing: questions that open on the safe answer, Escape
// that gives the stored text back, refused dates that say why, dialogs that
// keep typed steps unless told otherwise.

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

const SEEDS: StepSeed[] = [
  { title: 'Projeto', start: '2024-03-10', end: '2024-03-20' },
  { title: 'Licença', status: 'done' },
]
const row = (n: number) => page.locator('.step-item').nth(n)
const focusedText = () => page.evaluate(() => document.activeElement?.textContent?.trim())

describe('safe editing', () => {
  it('the delete question opens on "Cancelar", and Enter keeps the project', async () => {
    await loadProject(page, baseUrl, await projectDoc(SEEDS), ADMIN)
    await page.getByRole('button', { name: 'Excluir projeto' }).click()
    await page.locator('.p-confirmdialog').waitFor()
    await expect.poll(focusedText).toBe('Cancelar')
    await page.keyboard.press('Enter')
    await page.locator('.p-confirmdialog').waitFor({ state: 'detached' })
    expect((await storedDoc(page)).projects.map((p) => p.name)).toEqual([PROJECT_NAME])
  })

  it('Escape in a title being edited puts the stored title back and saves nothing', async () => {
    await loadProject(page, baseUrl, await projectDoc(SEEDS), ADMIN)
    const title = row(0).getByLabel('Título da etapa')
    await title.fill('Projeto executivo')
    await title.press('Escape')
    expect(await title.inputValue()).toBe('Projeto')
    await page.waitForTimeout(300)
    expect((await storedStep(page, 'Projeto')).title).toBe('Projeto')
  })

  it.each([
    ['a day that does not exist', 'Início', '31/02/2024', 'Tab', 'Data inexistente: fevereiro de 2024 tem 29 dias.'],
    ['a day that does not exist', 'Início', '31/02/2024', 'Enter', 'Data inexistente: fevereiro de 2024 tem 29 dias.'],
    ['not a date', 'Início', '31/02/24', 'Enter', 'Data inválida: use dia/mês/ano, como 05/03/2024.'],
    ['a start after the end', 'Início', '25/03/2024', 'Tab', 'O início não pode ser depois do fim (20/03/2024).'],
  ])(
    'a typed date that is %s says why under the field and stores nothing (%s %s, %s)',
    async (_, label, typed, key, why) => {
      await loadProject(page, baseUrl, await projectDoc(SEEDS), ADMIN)
      await row(0).getByRole('button', { name: 'Detalhes' }).click()
      const field = row(0).getByLabel(label, { exact: true })
      await field.fill(typed)
      await field.press(key)
      await expect.poll(() => row(0).getByRole('alert').innerText()).toBe(why)
      expect(await field.inputValue()).toBe('10/03/2024')
      expect((await storedStep(page, 'Projeto')).start_date).toBe('2024-03-10')
    },
  )

  it('the last pending step done says the project is complete and now under "Concluídos"', async () => {
    await loadProject(page, baseUrl, await projectDoc(SEEDS), ADMIN)
    await row(0).locator('.status-select').click()
    await page.getByRole('option', { name: 'Concluída' }).click()
    await toast(page, 'Projeto concluído', 'Concluídos')
  })

  it('a new project with typed steps asks before Escape throws them away', async () => {
    await loadProject(page, baseUrl, await projectDoc(SEEDS), ADMIN)
    await page.getByRole('button', { name: 'Voltar' }).click()
    await page.getByRole('button', { name: 'Novo projeto' }).click()
    const dialog = page.locator('.p-dialog', { hasText: 'Novo projeto' })
    await dialog.getByLabel('Título da etapa').fill('Levantamento')
    await dialog.getByRole('button', { name: 'Adicionar etapa' }).click()
    await page.locator('#new-project-name').focus()
    await page.keyboard.press('Escape')
    const question = page.locator('.p-confirmdialog')
    await question.getByText('Fechar e descartar 1 etapa digitada?').waitFor()
    await expect.poll(focusedText).toBe('Continuar editando')
    await page.keyboard.press('Enter')
    await question.waitFor({ state: 'detached' })
    expect(await dialog.isVisible()).toBe(true)
    await dialog.getByRole('button', { name: 'Fechar' }).click()
    await question.getByRole('button', { name: 'Descartar' }).click()
    await dialog.waitFor({ state: 'detached' })
  })

  it('Enter in the client dialog saves the client', async () => {
    await loadProject(page, baseUrl, await projectDoc(SEEDS), ADMIN)
    await go(page, 'Clientes')
    await page.getByRole('button', { name: 'Novo cliente' }).click()
    await page.locator('#client-name').fill('Padaria Central')
    await page.locator('#client-name').press('Enter')
    await toast(page, 'Cliente criado')
    expect((await storedDoc(page)).clients.map((c) => c.name)).toEqual(['Padaria Central'])
  })
})
