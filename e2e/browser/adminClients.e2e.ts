import { beforeAll, describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { signIn, signOut } from './pageActions'
import {
  AUDIT,
  COMMON_USER,
  LINKED_CLIENT,
  LINKED_PROJECT,
  useAdminPage,
  confirmDelete,
  go,
  stored,
  tableRows,
  toast,
} from './adminDocument'

// The clients register in the real page: the masked document typed key by
// key, the name order after an edit, the deletion that unlinks projects, and
// what a common user is left with.

const held = useAdminPage('Clientes')
let page: Page
beforeAll(() => {
  page = held.page
})

const names = async () => (await tableRows(page)).map((row) => row[0])
const row = (name: string) => page.locator('.p-datatable-tbody tr', { hasText: name })
const dialog = () => page.locator('.p-dialog')
const save = () => dialog().getByRole('button', { name: 'Salvar' })
const docField = () => page.locator('#client-doc')

describe('clients, as an administrator', () => {
  it('creates a client with a CNPJ masked as it is typed, listed in name order and stored with its mask', async () => {
    await page.getByRole('button', { name: 'Novo cliente' }).click()
    await page.locator('#client-name').fill('Agência Norte')
    await docField().pressSequentially('1122')
    expect(await docField().inputValue()).toBe('112.2')
    expect(await dialog().getByText('CPF incompleto').isVisible()).toBe(true)
    expect(await save().isDisabled()).toBe(true)
    await docField().pressSequentially('2333x0001-80')
    expect(await docField().inputValue()).toBe('11.222.333/0001-80')
    await dialog().getByText('CNPJ inválido').waitFor()
    expect(await save().isDisabled()).toBe(true)
    await docField().press('Backspace')
    await docField().pressSequentially('1')
    expect(await docField().inputValue()).toBe('11.222.333/0001-81')
    expect(await dialog().locator('.p-message').count()).toBe(0)
    await page.locator('#client-email').fill('contato@agencianorte.com.br')
    await save().click()
    await toast(page, 'Cliente criado')
    await dialog().waitFor({ state: 'detached' })

    expect(await names()).toEqual(['Agência Norte', AUDIT.client, 'Mercado Bom Preço', LINKED_CLIENT])
    expect((await tableRows(page))[0].slice(0, 3)).toEqual([
      'Agência Norte',
      '11.222.333/0001-81',
      'contato@agencianorte.com.br',
    ])
    const client = (await stored(page)).clients.find((c) => c.name === 'Agência Norte')
    expect(client).toMatchObject({ doc: '11.222.333/0001-81', email: 'contato@agencianorte.com.br' })
  })

  it('an edit that renames the client moves its row to its place; the header sorts both ways', async () => {
    await row('Agência Norte').getByRole('button', { name: 'Editar' }).click()
    expect(await dialog().locator('.p-dialog-title').innerText()).toBe('Editar cliente')
    expect(await docField().inputValue()).toBe('11.222.333/0001-81')
    await page.locator('#client-name').fill('Vila Norte Agência')
    await page.locator('#client-email').fill('')
    await save().click()
    await toast(page, 'Cliente atualizado')
    await dialog().waitFor({ state: 'detached' })
    await expect.poll(names).toEqual([AUDIT.client, 'Mercado Bom Preço', LINKED_CLIENT, 'Vila Norte Agência'])
    expect((await tableRows(page))[3][2]).toBe('—')
    expect((await stored(page)).clients.find((c) => c.name === 'Vila Norte Agência')?.email).toBeNull()

    await page.getByRole('columnheader', { name: 'Nome' }).click()
    await page.getByRole('columnheader', { name: 'Nome' }).click()
    expect(await names()).toEqual(['Vila Norte Agência', LINKED_CLIENT, 'Mercado Bom Preço', AUDIT.client])
  })

  it('deleting a client asks first, then leaves its projects without client', async () => {
    await row(LINKED_CLIENT).getByRole('button', { name: 'Excluir' }).click()
    await confirmDelete(page, `Excluir o cliente "${LINKED_CLIENT}"? Projetos vinculados ficarão sem cliente.`)
    await toast(page, 'Cliente excluído')
    await expect.poll(names).not.toContain(LINKED_CLIENT)
    const doc = await stored(page)
    expect(doc.clients.map((c) => c.name)).not.toContain(LINKED_CLIENT)
    expect(doc.projects.find((p) => p.name === LINKED_PROJECT)?.client_id).toBeNull()

    // Entering the projects screen reads the list afresh.
    await go(page, 'Projetos')
    const card = page.locator('.project-card', { hasText: LINKED_PROJECT })
    await expect.poll(() => card.innerText()).not.toContain(LINKED_CLIENT)
  })
})

describe('clients, as a common user', () => {
  it('reads the table without the action column and without "Novo cliente"', async () => {
    await signOut(page)
    await signIn(page, COMMON_USER.username, COMMON_USER.password)
    await go(page, 'Clientes')
    await expect.poll(names).toEqual([AUDIT.client, 'Mercado Bom Preço', 'Vila Norte Agência'])
    expect(await page.getByRole('columnheader').allInnerTexts()).toEqual(['Nome', 'CNPJ / CPF', 'Email'])
    expect(await page.getByRole('button', { name: 'Novo cliente' }).count()).toBe(0)
    expect(await page.getByRole('button', { name: 'Editar' }).count()).toBe(0)
    expect(await page.getByRole('button', { name: 'Excluir' }).count()).toBe(0)
  })
})
