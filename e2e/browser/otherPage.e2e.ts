import { afterEach, beforeEach, describe, expect, inject, it } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession, type Session } from './browser'
import { DOC_KEY, fillSignIn, signIn, SIGN_IN_TIMEOUT } from './pageActions'
import { go } from './adminDocument'
import { SAVE_COUNT } from '../../service/crossPage'

// Two pages of the same address in one browser profile share local storage:
// a page that sees the other write the data stops using it until reloaded.

const MESSAGE = 'Os dados foram alterados em outra janela. Recarregue a página.'
const baseUrl = inject('baseUrl')
let s: Session
let a: Page
let b: Page

async function open(page: Page) {
  await page.goto(baseUrl)
  await page.getByRole('button', { name: 'Entrar' }).waitFor()
}

beforeEach(async () => {
  s = await openSession()
  a = s.page
  b = await s.context.newPage()
  await open(a)
  await open(b)
})
afterEach(async () => {
  await s?.close()
})

const stored = (page: Page) => page.evaluate((k) => localStorage.getItem(k), DOC_KEY)

describe('two pages of one address', () => {
  it('the page that did not write shows why, refuses to sign in and writes nothing until reloaded', async () => {
    // A failed sign-in: this page has now read the stored data.
    await fillSignIn(b, 'admin', 'errada')
    await b.keyboard.press('Enter')
    await b.locator('.auth-error', { hasText: 'Usuário ou senha inválidos' }).waitFor({ timeout: SIGN_IN_TIMEOUT })
    // The other page saves a document (the same write a save of the app makes).
    const written = await a.evaluate((k) => {
      const text = JSON.stringify({
        users: [],
        clients: [
          { id: 'c1', name: 'Da outra janela', doc: null, email: null, created_at: '2026-01-01T00:00:00.000Z' },
        ],
        templates: [],
        projects: [],
      })
      localStorage.setItem(k, text)
      return text
    }, DOC_KEY)

    const notice = b.getByRole('alert').filter({ hasText: MESSAGE })
    await notice.waitFor({ timeout: 5_000 })
    expect(await a.getByRole('alert').filter({ hasText: MESSAGE }).count()).toBe(0)

    await fillSignIn(b, 'admin', 'kiwiq')
    await b.keyboard.press('Enter')
    const error = b.locator('.auth-error')
    await error.waitFor({ timeout: SIGN_IN_TIMEOUT })
    expect((await error.innerText()).trim()).toBe(MESSAGE)
    expect(await stored(b)).toBe(written)

    await notice.getByRole('button', { name: 'Recarregar' }).click()
    await b.getByRole('button', { name: 'Entrar' }).waitFor()
    expect(await b.getByRole('alert').filter({ hasText: MESSAGE }).count()).toBe(0)
    await signIn(b, 'admin', 'kiwiq')
    expect(await stored(b)).toBe(written)
  })

  it('a save is refused once another page has counted a save, before this page can see that save', async () => {
    await signIn(a, 'admin', 'kiwiq')
    await go(a, 'Clientes')
    await a.getByRole('button', { name: 'Novo cliente' }).click()
    await a.locator('#client-name').fill('Depois da outra janela')
    const before = await stored(a)
    // What another page's save leaves in the shared count; its document has not reached this page yet.
    await b.evaluate(
      ({ database, store, key }) =>
        new Promise<void>((resolve, reject) => {
          const open = indexedDB.open(database, 1)
          open.onupgradeneeded = () => open.result.createObjectStore(store)
          open.onsuccess = () => {
            const t = open.result.transaction(store, 'readwrite')
            const counts = t.objectStore(store)
            const get = counts.get(key)
            get.onsuccess = () => counts.put((typeof get.result === 'number' ? get.result : 0) + 1, key)
            t.oncomplete = () => resolve()
            t.onerror = () => reject(t.error)
          }
          open.onerror = () => reject(open.error)
        }),
      SAVE_COUNT,
    )
    await a.getByRole('button', { name: 'Salvar' }).click()
    await a.getByRole('alert').filter({ hasText: MESSAGE }).first().waitFor({ timeout: 5_000 })
    expect(await stored(a)).toBe(before)
  })

  it('of two saves at the same moment, each told it succeeded is stored; the other is refused', async () => {
    await signIn(a, 'admin', 'kiwiq')
    await b.reload()
    await b.locator('.sidebar').waitFor({ timeout: SIGN_IN_TIMEOUT })
    const acknowledged: string[] = []
    let refused = 0
    for (let round = 1; round <= 3; round++) {
      const pages = [a, b]
      for (const [i, page] of pages.entries()) {
        if (round > 1) {
          await page.reload()
          await page.locator('.sidebar').waitFor({ timeout: SIGN_IN_TIMEOUT })
        }
        await go(page, 'Clientes')
        await page.getByRole('button', { name: 'Novo cliente' }).click()
        await page.locator('#client-name').fill(`Rodada ${round} página ${i + 1}`)
      }
      // Both pages press "Salvar" at the same moment of the shared clock.
      const at = (await a.evaluate(() => Date.now())) + 400
      await Promise.all(
        pages.map((page) =>
          page.evaluate((at) => {
            const button = [...document.querySelectorAll<HTMLButtonElement>('.p-dialog button')].find(
              (el) => el.textContent?.trim() === 'Salvar',
            )
            setTimeout(() => button?.click(), at - Date.now())
          }, at),
        ),
      )
      await a.waitForTimeout(1_500)
      for (const [i, page] of pages.entries()) {
        const saved = (await page.locator('.p-toast-message', { hasText: 'Cliente criado' }).count()) > 0
        if (saved) acknowledged.push(`Rodada ${round} página ${i + 1}`)
        else refused += 1
      }
    }
    await a.waitForTimeout(500)
    const names = JSON.parse((await stored(a)) ?? '{}').clients.map((c: { name: string }) => c.name)
    expect(names.sort()).toEqual([...acknowledged].sort())
    expect(refused).toBeGreaterThan(0)
  })
})
