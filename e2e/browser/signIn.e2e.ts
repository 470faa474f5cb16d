import { afterEach, beforeEach, describe, expect, inject, it } from 'vitest'
import { openSession, type Session } from './browser'
import {
  activeEntry,
  fillSignIn,
  rootIsDark,
  sidebarEntries,
  signIn,
  signOut,
  SIGN_IN_TIMEOUT,
  THEME_KEY,
} from './pageActions'

const baseUrl = inject('baseUrl')
let s: Session

beforeEach(async () => {
  s = await openSession()
  await s.page.goto(baseUrl)
  await s.page.getByRole('button', { name: 'Entrar' }).waitFor()
})
afterEach(async () => {
  await s?.close()
})

describe('sign-in', () => {
  it('the administrator signs in with the initial password and sees every entry', async () => {
    await signIn(s.page, 'admin', 'kiwiq')
    expect(await sidebarEntries(s.page).allInnerTexts()).toEqual([
      'Projetos',
      'Templates',
      'Clientes',
      'Concluídos',
      'Usuários',
    ])
    expect(await activeEntry(s.page).innerText()).toBe('Projetos')
    expect(await s.page.locator('.sidebar-username').innerText()).toBe('admin')
    expect(await s.page.locator('.sidebar-role').innerText()).toBe('Administrador')
  })

  it('a wrong password shows the failure, and the next attempt clears it as it starts', async () => {
    await fillSignIn(s.page, 'admin', 'errada')
    await s.page.keyboard.press('Enter')
    const error = s.page.locator('.auth-error')
    await error.waitFor({ timeout: SIGN_IN_TIMEOUT })
    expect((await error.innerText()).trim()).toBe('Usuário ou senha inválidos')
    expect(await s.page.getByLabel('Usuário', { exact: true }).inputValue()).toBe('admin')

    await s.page.locator('#auth-password').fill('kiwiq')
    await s.page.getByRole('button', { name: 'Entrar' }).click()
    await error.waitFor({ state: 'detached', timeout: 2_000 })
    await s.page.locator('.sidebar').waitFor({ timeout: SIGN_IN_TIMEOUT })
  })

  it('a user name with surrounding spaces signs in; a blank one cannot submit', async () => {
    await fillSignIn(s.page, '   ', 'kiwiq')
    expect(await s.page.getByRole('button', { name: 'Entrar' }).isDisabled()).toBe(true)
    await signIn(s.page, ' admin ', 'kiwiq')
    expect(await s.page.locator('.sidebar-username').innerText()).toBe('admin')
  })

  it('the theme chosen before signing in stays after sign-in and a reload', async () => {
    expect(await rootIsDark(s.page)).toBe(false)
    await s.page.locator('.auth-theme').getByText('Escuro').click()
    expect(await rootIsDark(s.page)).toBe(true)
    await signIn(s.page, 'admin', 'kiwiq')
    expect(await rootIsDark(s.page)).toBe(true)
    expect(await s.page.getByRole('button', { name: 'Tema claro' }).count()).toBe(1)

    await s.page.reload()
    expect(await rootIsDark(s.page)).toBe(true)
    await s.page.locator('.sidebar').waitFor({ timeout: SIGN_IN_TIMEOUT })
    expect(await s.page.evaluate((k) => localStorage.getItem(k), THEME_KEY)).toBe('dark')
  })

  it('signing out and in again lands on the screen last shown', async () => {
    await signIn(s.page, 'admin', 'kiwiq')
    await s.page.getByRole('button', { name: 'Templates' }).click()
    expect(await activeEntry(s.page).innerText()).toBe('Templates')
    await signOut(s.page)
    expect(await s.page.getByLabel('Usuário', { exact: true }).inputValue()).toBe('')
    await signIn(s.page, 'admin', 'kiwiq')
    expect(await activeEntry(s.page).innerText()).toBe('Templates')
    expect(await s.page.locator('.content .screen-title').innerText()).toBe('Templates')
  })
})

describe('page shell', () => {
  it('declares its language as Brazilian Portuguese, so screen readers read it with Portuguese rules', async () => {
    expect(await s.page.evaluate(() => document.documentElement.lang)).toBe('pt-BR')
  })
})
