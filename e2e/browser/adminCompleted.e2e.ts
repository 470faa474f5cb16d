import { beforeAll, describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { AUDIT, TRAINING, useAdminPage, go, stored } from './adminDocument'

// The completed projects in the real page: the search by client name and by
// invoice number, and a project reopened by setting a step back to "A fazer".

const held = useAdminPage('Concluídos')
let page: Page
beforeAll(() => {
  page = held.page
})

const cardNames = () => page.locator('.project-card .name').allInnerTexts()
const count = () => page.locator('.completed-count').innerText()
const search = () => page.getByPlaceholder('Buscar por nome, cliente ou nota fiscal...')

describe('completed projects', () => {
  it('lists every completed project and none of the running ones', async () => {
    await expect.poll(count).toBe('3 projetos')
    expect((await cardNames()).sort()).toEqual([AUDIT.name, 'Mudança de escritório', TRAINING.name].sort())
  })

  it.each([
    ['part of a client name, in another case', 'HORIZONTE', [AUDIT.name], '1 projeto'],
    ['an invoice number', TRAINING.invoice, [TRAINING.name], '1 projeto'],
    ['text found nowhere', 'inexistente', [], '0 projetos'],
    ['spaces only', '   ', [AUDIT.name, 'Mudança de escritório', TRAINING.name], '3 projetos'],
  ])('finds by %s', async (_, text, names, counted) => {
    await search().fill(text)
    await expect.poll(async () => [await count(), (await cardNames()).sort()]).toEqual([counted, names.sort()])
  })

  it('setting a step back to "A fazer" reopens the project: it leaves this list for the running one', async () => {
    await search().fill('nf-8841')
    await expect.poll(count).toBe('1 projeto')
    await page.locator('.project-card', { hasText: AUDIT.name }).click()
    await page.locator('.project-detail').waitFor()
    await page.getByPlaceholder('Buscar etapa pelo nome...').fill('relatório')
    await page.locator('.completed-toggle').click()
    await page.locator('.step-item').first().locator('.status-select').click()
    await page.getByRole('option', { name: 'A fazer' }).click()
    await expect
      .poll(async () => (await stored(page)).projects.find((p) => p.name === AUDIT.name)?.steps.map((t) => t.status))
      .toEqual(['done', 'todo'])

    await page.getByRole('button', { name: 'Voltar' }).click()
    await expect.poll(count).toBe('0 projetos')
    await search().fill('')
    await expect.poll(count).toBe('2 projetos')
    expect(await cardNames()).not.toContain(AUDIT.name)

    // Entering the projects screen reads the list afresh: the project is back there.
    await go(page, 'Projetos')
    await expect.poll(() => page.locator('.project-card', { hasText: AUDIT.name }).innerText()).toContain('50%')
  })
})
