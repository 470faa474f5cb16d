import { randomUUID } from 'node:crypto'
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import { hashPassword } from '../../service/passwords'
import { openSession, type Session } from './browser'
import { activeEntry, seedDocument, sidebarEntries, signIn, signOut } from './pageActions'

const baseUrl = inject('baseUrl')
let s: Session

// Few rounds keep these sign-ins quick; verification reads the count from the hash.
const ROUNDS = 1000
// Wider than the side bar: it must end in an ellipsis.
const LONG_NAME = 'bianca.de.albuquerque.cavalcanti'

async function user(username: string, password: string, role: 'admin' | 'user') {
  return {
    id: randomUUID(),
    username,
    password_hash: await hashPassword(password, ROUNDS),
    role,
    created_at: new Date().toISOString(),
  }
}

beforeAll(async () => {
  s = await openSession({ width: 960, height: 600 })
  await seedDocument(s.page, {
    users: [await user('admin', 'kiwiq', 'admin'), await user(LONG_NAME, 'senha-da-bia', 'user')],
    clients: [],
    templates: [],
    projects: [],
  })
  await s.page.goto(baseUrl)
  await s.page.getByRole('button', { name: 'Entrar' }).waitFor()
})
afterAll(async () => {
  await s?.close()
})

describe('roles', () => {
  it('a common user who signs in after an administrator on "Usuários" gets three entries and "Projetos"', async () => {
    await signIn(s.page, 'admin', 'kiwiq')
    await s.page.getByRole('button', { name: 'Usuários' }).click()
    expect(await s.page.locator('.content .screen-title').innerText()).toBe('Usuários')
    await signOut(s.page)

    await signIn(s.page, LONG_NAME, 'senha-da-bia')
    expect(await sidebarEntries(s.page).allInnerTexts()).toEqual(['Projetos', 'Templates', 'Clientes'])
    await expect.poll(() => activeEntry(s.page).innerText()).toBe('Projetos')
    expect(await s.page.locator('.content .screen-title').innerText()).toBe('Projetos')
    expect(await s.page.locator('.sidebar-role').innerText()).toBe('Comum')
  })

  it('a long user name is cut with an ellipsis while the role stays in view', async () => {
    const name = s.page.locator('.sidebar-username')
    const cut = await name.evaluate((el) => ({
      overflows: el.scrollWidth > el.clientWidth,
      ellipsis: getComputedStyle(el).textOverflow,
    }))
    expect(cut).toEqual({ overflows: true, ellipsis: 'ellipsis' })
    const bar = (await s.page.locator('.sidebar').boundingBox())!
    const role = (await s.page.locator('.sidebar-role').boundingBox())!
    expect(role.x + role.width).toBeLessThanOrEqual(bar.x + bar.width)
    expect(await s.page.getByRole('button', { name: 'Sair' }).isVisible()).toBe(true)
  })

  it('at the smallest window the side bar keeps its width and the page does not scroll', async () => {
    const box = await s.page.locator('.sidebar').boundingBox()
    expect(box?.width).toBe(210)
    const scroll = await s.page.evaluate(() => ({
      x: document.documentElement.scrollWidth,
      y: document.documentElement.scrollHeight,
    }))
    expect(scroll).toEqual({ x: 960, y: 600 })
  })
})
