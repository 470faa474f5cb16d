import { beforeAll, describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { signIn, signOut } from './pageActions'
import { COMMON_USER, useAdminPage, confirmDelete, stored, tableRows, toast } from './adminDocument'

// The accounts in the real page: creation with its hints and the duplicate
// name, promotion and demotion, deletion, the own row's protection, and a
// new account that signs in with the role it was given.

const held = useAdminPage('Usuários')
let page: Page
beforeAll(() => {
  page = held.page
})

const row = (name: string) =>
  page.locator('.p-datatable-tbody tr').filter({ has: page.locator('.username', { hasText: new RegExp(`^${name}$`) }) })
const dialog = () => page.locator('.p-dialog')
const create = () => dialog().getByRole('button', { name: 'Criar' })
const storedUser = async (name: string) => (await stored(page)).users.find((u) => u.username === name)

async function fillNewUser(name: string, password: string, role?: 'Administrador') {
  await page.getByRole('button', { name: 'Novo usuário' }).click()
  await page.locator('#new-user-name').fill(name)
  await page.locator('#new-user-password').fill(password)
  if (role) await dialog().getByText(role, { exact: true }).click()
}

describe('users, as an administrator', () => {
  it('lists the accounts with the own row protected', async () => {
    await expect
      .poll(() => tableRows(page))
      .toEqual([
        ['adminvocê', 'Administrador', expect.stringContaining('Rebaixar')],
        ['bia', 'Comum', expect.stringContaining('Tornar admin')],
      ])
    expect(await row('admin').getByRole('button', { name: 'Rebaixar' }).isDisabled()).toBe(true)
    expect(await row('admin').getByRole('button', { name: 'Excluir' }).isDisabled()).toBe(true)
    expect(await row('bia').getByRole('button', { name: 'Excluir' }).isDisabled()).toBe(false)
  })

  it('creates an account with a trimmed name, appended to the table, its password stored only as a hash', async () => {
    await fillNewUser('  carla  ', 'curta')
    expect(await create().isDisabled()).toBe(true)
    expect(await page.locator('#new-user-password-hint').getAttribute('class')).toContain('field-hint-error')
    await page.locator('#new-user-password').fill('senha longa')
    await dialog().getByText('Administrador', { exact: true }).click()
    await create().click()
    await toast(page, 'Usuário criado')
    await dialog().waitFor({ state: 'detached' })
    expect((await tableRows(page)).map((r) => r.slice(0, 2))).toEqual([
      ['adminvocê', 'Administrador'],
      ['bia', 'Comum'],
      ['carla', 'Administrador'],
    ])
    expect(await storedUser('carla')).toMatchObject({ role: 'admin' })
    expect(JSON.stringify(await storedUser('carla'))).not.toContain('senha longa')
  })

  it('an existing name is refused with the service message and the dialog keeps what was typed', async () => {
    await fillNewUser('bia', 'outra-senha-1')
    await create().click()
    await toast(page, 'Erro ao criar usuário', 'username já existe')
    expect(await dialog().isVisible()).toBe(true)
    expect(await page.locator('#new-user-name').inputValue()).toBe('bia')
    expect(await page.locator('#new-user-password').inputValue()).toBe('outra-senha-1')
    await dialog().getByRole('button', { name: 'Cancelar' }).click()
    await dialog().waitFor({ state: 'detached' })
    expect((await stored(page)).users.filter((u) => u.username === 'bia')).toHaveLength(1)
  })

  it('promotes and demotes an account: tag, button and stored role follow', async () => {
    await row('bia').getByRole('button', { name: 'Tornar admin' }).click()
    await toast(page, 'bia agora é admin')
    await expect.poll(() => row('bia').innerText()).toContain('Administrador')
    expect(await storedUser('bia')).toMatchObject({ role: 'admin' })
    await row('bia').getByRole('button', { name: 'Rebaixar' }).click()
    await toast(page, 'bia agora é usuário comum')
    await expect.poll(() => row('bia').innerText()).toContain('Comum')
    expect(await row('bia').getByRole('button', { name: 'Tornar admin' }).isVisible()).toBe(true)
    expect(await storedUser('bia')).toMatchObject({ role: 'user' })
  })

  it('deletes an account after the question', async () => {
    await row('carla').getByRole('button', { name: 'Excluir' }).click()
    await confirmDelete(page, 'Excluir o usuário "carla"?')
    await toast(page, 'Usuário excluído')
    await expect.poll(() => row('carla').count()).toBe(0)
    expect(await storedUser('carla')).toBeUndefined()
  })

  it('a new common account signs in and reaches neither the users nor the completed projects', async () => {
    await fillNewUser('dora', 'senha-da-dora')
    await create().click()
    await toast(page, 'Usuário criado')
    await signOut(page)
    await signIn(page, 'dora', 'senha-da-dora')
    expect(await page.locator('.sidebar-entry').allInnerTexts()).toEqual(['Projetos', 'Templates', 'Clientes'])
    await signOut(page)
    await signIn(page, COMMON_USER.username, COMMON_USER.password)
    expect(await page.locator('.sidebar-role').innerText()).toBe('Comum')
  })
})
