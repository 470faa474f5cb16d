import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession, type Session } from './browser'
import { seedDocument, signIn, signOut } from './pageActions'
import { COMMON_USER, SITE, workspaceDocument } from './workspaceDocument'

const baseUrl = inject('baseUrl')
let s: Session
let page: Page

beforeAll(async () => {
  s = await openSession({ width: 1280, height: 800 })
  page = s.page
  await seedDocument(page, await workspaceDocument())
  await page.goto(baseUrl)
  await signIn(page, 'admin', 'kiwiq')
})
afterAll(async () => {
  await s?.close()
})

const card = (name: string) => page.locator('.project-card', { hasText: name })
const rows = () => page.locator('.step-item')
const rowTitles = () =>
  rows()
    .locator('input[aria-label="Título da etapa"]')
    .evaluateAll((els) => els.map((e) => (e as HTMLInputElement).value))
const search = () => page.getByPlaceholder('Buscar etapa pelo nome...')
const progressBox = () => page.locator('.progress-box')

async function openProject(name: string) {
  await card(name).click()
  await page.locator('.project-detail').waitFor()
}

describe('projects workspace', () => {
  it('lists the running projects as cards with their progress', async () => {
    await expect.poll(() => page.locator('.screen-subtitle').innerText()).toBe('4 projetos')
    await expect.poll(() => card(SITE).innerText()).toContain('1 de 8 etapas • 2/19 pontos')
    expect(await card(SITE).locator('.pill-progress').innerText()).toBe('11%')
    expect(await card('Aplicativo de pedidos').innerText()).toContain('via template')
  })

  it('opens a project: six rows a page, a search back on the first page', async () => {
    await openProject(SITE)
    expect(await progressBox().innerText()).toContain('11%')
    expect(await rowTitles()).toHaveLength(6)
    await page.locator('.p-paginator-page', { hasText: '2' }).click()
    expect(await rowTitles()).toEqual(['Publicação e treinamento da equipe'])
    await search().fill('  LAYOUT ')
    expect(await rowTitles()).toEqual(['Layout da página inicial', 'Layout das páginas internas'])
    await search().fill('')
  })

  it('a step set to "Concluída" moves to the completed block and the progress follows', async () => {
    await search().fill('mapa')
    await rows().first().locator('.status-select').click()
    await page.getByRole('option', { name: 'Concluída' }).click()
    await expect.poll(() => progressBox().innerText()).toContain('2 de 8 etapas concluídas • 5 de 19 pontos')
    expect(await progressBox().innerText()).toContain('26%')
    expect(await page.getByText('Nenhuma etapa encontrada.').isVisible()).toBe(true)
    expect(await page.locator('.completed .pill').innerText()).toBe('1')
    await search().fill('')
    expect(await page.locator('.completed .pill').innerText()).toBe('2')
  })

  it("lists opened from a control and progress bars move within the page's 0.2 s", async () => {
    const timing = await page.evaluate(() =>
      ['p-anchored-overlay-enter-active', 'p-anchored-overlay-leave-active', 'p-progressbar-value'].map((name) => {
        const el = document.createElement('div')
        el.className = name
        document.body.append(el)
        const { animationName, animationDuration, transitionDuration } = getComputedStyle(el)
        el.remove()
        return `${animationName} ${animationDuration} ${transitionDuration}`
      }),
    )
    expect(timing).toEqual([
      'p-animate-anchored-overlay-enter 0.2s 0s',
      'p-animate-anchored-overlay-leave 0.2s 0s',
      'none 0s 0.2s',
    ])
  })

  it('edits a title, adds a step and removes it', async () => {
    await search().fill('página inicial')
    const title = rows().first().locator('input[aria-label="Título da etapa"]')
    await title.fill('  Layout da home  ')
    await title.press('Enter')
    await search().fill('home')
    await expect.poll(rowTitles).toEqual(['Layout da home'])
    await search().fill('')

    await page.getByPlaceholder('Título da etapa...').fill('Revisão final')
    await page.getByRole('button', { name: 'Adicionar etapa' }).click()
    expect(await page.getByPlaceholder('Título da etapa...').inputValue()).toBe('')
    await expect.poll(() => progressBox().innerText()).toContain('2 de 9 etapas concluídas')
    await search().fill('revisão')
    await expect.poll(rowTitles).toEqual(['Revisão final'])
    await rows().first().getByRole('button', { name: 'Remover etapa' }).click()
    await expect.poll(() => progressBox().innerText()).toContain('2 de 8 etapas concluídas')
  })

  it("back on the list, the project's card shows the new line", async () => {
    await page.getByRole('button', { name: 'Voltar' }).click()
    await expect.poll(() => card(SITE).innerText()).toContain('2 de 8 etapas • 5/19 pontos')
    expect(await card(SITE).locator('.pill-progress').innerText()).toBe('26%')
  })

  it('deletes a project after the question', async () => {
    await openProject('Campanha de lançamento')
    await page.getByRole('button', { name: 'Excluir projeto' }).click()
    const dialog = page.locator('.p-confirmdialog')
    await expect
      .poll(() => dialog.innerText())
      .toContain('Excluir o projeto "Campanha de lançamento"? Esta ação não pode ser desfeita.')
    await dialog.getByRole('button', { name: 'Excluir' }).click()
    await page.locator('.p-toast-message', { hasText: 'Projeto excluído' }).waitFor()
    await expect.poll(() => page.locator('.screen-subtitle').innerText()).toBe('3 projetos')
  })

  it('a common user changes a status but no title, weight, step list or project', async () => {
    await signOut(page)
    await signIn(page, COMMON_USER.username, COMMON_USER.password)
    await card(SITE).waitFor()
    expect(await page.getByRole('button', { name: 'Novo projeto' }).count()).toBe(0)
    await openProject(SITE)
    expect(await page.getByRole('button', { name: 'Excluir projeto' }).count()).toBe(0)
    expect(await page.getByRole('button', { name: 'Remover etapa' }).count()).toBe(0)
    expect(await page.locator('form.add-form').count()).toBe(0)
    await search().fill('home')
    expect(await rows().first().locator('input[aria-label="Título da etapa"]').getAttribute('readonly')).not.toBeNull()
    expect(await rows().first().getByRole('radio').first().isDisabled()).toBe(true)
    await rows().first().locator('.status-select').click()
    await page.getByRole('option', { name: 'Em andamento' }).click()
    await expect.poll(() => rows().first().locator('.status-select').getAttribute('class')).toContain('status-doing')
  })
})
