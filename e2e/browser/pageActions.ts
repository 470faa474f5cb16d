import type { Page } from 'playwright-core'
import { DOC_KEY } from '../../service/document'
import { THEME_KEY } from '../../state/theme'

// Steps the browser tests share: the sign-in form, the side bar, storage.

/** Sign-in hashes the password with many PBKDF2 rounds: allow for it. */
export const SIGN_IN_TIMEOUT = 45_000

export { DOC_KEY, THEME_KEY }

export async function fillSignIn(page: Page, username: string, password: string): Promise<void> {
  await page.getByLabel('Usuário', { exact: true }).fill(username)
  await page.locator('#auth-password').fill(password)
}

export async function signIn(page: Page, username: string, password: string): Promise<void> {
  await fillSignIn(page, username, password)
  await page.getByRole('button', { name: 'Entrar' }).click()
  await page.locator('.sidebar').waitFor({ timeout: SIGN_IN_TIMEOUT })
}

export async function signOut(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Sair' }).click()
  await page.getByRole('button', { name: 'Entrar' }).waitFor()
}

export function sidebarEntries(page: Page) {
  return page.locator('.sidebar-entry')
}

export function activeEntry(page: Page) {
  return page.locator('.sidebar-entry.active')
}

export async function rootIsDark(page: Page): Promise<boolean> {
  return page.evaluate(() => document.documentElement.classList.contains('dark'))
}

/** Seeds the stored document before the page's own script runs. */
export async function seedDocument(page: Page, doc: unknown): Promise<void> {
  await page.addInitScript(
    ([key, text]) => {
      if (sessionStorage.getItem('seeded')) return
      sessionStorage.setItem('seeded', '1')
      localStorage.setItem(key, text)
    },
    [DOC_KEY, JSON.stringify(doc)] as const,
  )
}
