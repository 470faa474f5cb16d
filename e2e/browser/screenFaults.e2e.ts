import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession, type Session } from './browser'
import { seedDocument, signIn } from './pageActions'
import { makeService, signInAdmin, storedDoc } from '../../service/testSupport'
import { SITE, workspaceDocument } from './workspaceDocument'

// What a new user met on screen at 960 × 600: where the keyboard focus goes
// when the element that had it goes away, document numbers and long names
// in the clients table, and a document never taller than the window.

const baseUrl = inject('baseUrl')
let s: Session
let page: Page

const CNPJ = '60.701.190/0001-04'
const LONG_CLIENT = 'Cooperativa Agroindustrial dos Produtores Rurais do Vale do Rio Pardo e Região'

beforeAll(async () => {
  s = await openSession({ width: 960, height: 600 })
  page = s.page
  // The workspace with one more client: a long name and a CNPJ.
  const base = (await workspaceDocument()) as { clients: unknown[] }
  const { service, storage } = makeService()
  await signInAdmin(service)
  await service.createClient({ name: LONG_CLIENT, doc: CNPJ })
  const extra = (await storedDoc(storage)) as { clients: unknown[] }
  await seedDocument(page, { ...base, clients: [...base.clients, ...extra.clients] })
  await page.goto(baseUrl)
  await signIn(page, 'admin', 'kiwiq')
})
afterAll(async () => {
  await s?.close()
})

const active = () =>
  page.evaluate(() => {
    const el = document.activeElement as HTMLElement | null
    return { tag: el?.tagName ?? '', text: (el as HTMLInputElement | null)?.value || el?.textContent?.trim() || '' }
  })

describe('the keyboard focus', () => {
  it('goes to the project heading when a card is opened with Enter', async () => {
    await page.locator('.project-card', { hasText: SITE }).focus()
    await page.keyboard.press('Enter')
    await page.locator('.project-detail').waitFor()
    expect(await active()).toEqual({ tag: 'H1', text: SITE })
  })

  it('goes to the new step after "Adicionar etapa", and to the next step after a removal', async () => {
    await page.getByPlaceholder('Título da etapa...').fill('Teste de foco')
    await page.getByRole('button', { name: 'Adicionar etapa' }).click()
    await page.waitForFunction(() => (document.activeElement as HTMLInputElement | null)?.value === 'Teste de foco')
    const current = await page.evaluate(() => document.querySelector('.p-paginator-current')?.textContent ?? '')
    expect(current).toMatch(/^Página \d+ de \d+$/)
    const row = page.locator('.step-item', { has: page.locator('input[value="Teste de foco"]') })
    const rows = page.locator('.step-item')
    const index = await row.evaluate((el) => [...el.parentElement!.children].indexOf(el))
    const count = await rows.count()
    const next = await rows
      .nth(index + 1 < count ? index + 1 : index - 1)
      .locator('input[aria-label="Título da etapa"]')
      .inputValue()
    await row.getByRole('button', { name: 'Remover etapa' }).click()
    await page.waitForFunction((title) => (document.activeElement as HTMLInputElement | null)?.value === title, next)
  })
})

describe('the clients table at 960 × 600', () => {
  it('keeps a CNPJ on one line and cuts a long name with an ellipsis, whole on hover', async () => {
    await page.locator('.sidebar-entry', { hasText: 'Clientes' }).click()
    const doc = page.locator('.p-datatable-tbody td', { hasText: CNPJ }).locator('span')
    await doc.waitFor()
    expect(await doc.evaluate((el) => el.getClientRects().length)).toBe(1)
    const name = page.locator('.p-datatable-tbody .cell-ellipsis', { hasText: LONG_CLIENT })
    expect(await name.getAttribute('title')).toBe(LONG_CLIENT)
    expect(await name.evaluate((el) => el.scrollWidth > el.clientWidth && el.getClientRects().length === 1)).toBe(true)
  })

  it('never makes the document taller than the window', async () => {
    expect(await page.evaluate(() => [document.documentElement.scrollHeight, window.innerHeight])).toEqual([600, 600])
  })
})
