import { mkdirSync } from 'node:fs'
import { inject, test } from 'vitest'
import { openSession, type Session } from '../../e2e/browser/browser'
import { signIn, THEME_KEY } from '../../e2e/browser/pageActions'

const OUT = 'build/screenshots'
const baseUrl = inject('baseUrl')
mkdirSync(OUT, { recursive: true })

async function start(theme: 'light' | 'dark', width = 1280, height = 800): Promise<Session> {
  const s = await openSession({ width, height })
  await s.page.addInitScript(([k, v]) => localStorage.setItem(k, v), [THEME_KEY, theme] as const)
  await s.page.goto(baseUrl)
  await s.page.getByRole('button', { name: 'Entrar' }).waitFor()
  return s
}

test.each(['light', 'dark'] as const)('sign-in screen and manual, %s', async (theme) => {
  const s = await start(theme)
  try {
    await s.page.mouse.move(0, 0)
    await s.page.screenshot({ path: `${OUT}/signin-${theme}.png` })
    await s.page.getByRole('button', { name: 'Como funciona?' }).click()
    await s.page.locator('.manual-counter').waitFor()
    await s.page.waitForTimeout(400)
    await s.page.screenshot({ path: `${OUT}/manual-${theme}.png` })
    await s.page.keyboard.press('ArrowLeft')
    await s.page.waitForTimeout(300)
    await s.page.screenshot({ path: `${OUT}/manual-last-${theme}.png` })
  } finally {
    await s.close()
  }
})

test('sign-in failure, dark', async () => {
  const s = await start('dark', 960, 600)
  try {
    await s.page.getByLabel('Usuário', { exact: true }).fill('admin')
    await s.page.locator('#auth-password').fill('errada')
    await s.page.keyboard.press('Enter')
    await s.page.locator('.auth-error').waitFor({ timeout: 45_000 })
    await s.page.waitForTimeout(600)
    await s.page.screenshot({ path: `${OUT}/signin-error-dark-960x600.png` })
  } finally {
    await s.close()
  }
})

test('manual picture of the sign-in screen', async () => {
  if (!process.env.OBRIVO_MANUAL_SHOTS) return
  const s = await start('light', 1281, 645)
  try {
    await s.page.mouse.move(0, 0)
    await s.page.screenshot({ path: 'resources/login_example.png' })
  } finally {
    await s.close()
  }
})

test.each([
  ['light', 960, 600],
  ['light', 1280, 800],
  ['dark', 960, 600],
  ['dark', 1280, 800],
] as const)('signed-in layout, %s %ix%i', async (theme, width, height) => {
  const s = await start(theme, width, height)
  try {
    await signIn(s.page, 'admin', 'kiwiq')
    await s.page.getByRole('button', { name: 'Templates' }).hover()
    await s.page.waitForTimeout(300)
    await s.page.screenshot({ path: `${OUT}/layout-${theme}-${width}x${height}.png` })
    // The manual from the side bar, on its last page.
    await s.page.getByRole('button', { name: 'Ajuda' }).click()
    await s.page.getByRole('tab', { name: 'Ir para: Desfazer e teclado' }).click()
    await s.page.mouse.move(0, 0)
    await s.page.waitForTimeout(400)
    await s.page.screenshot({ path: `${OUT}/layout-manual-${theme}-${width}x${height}.png` })
  } finally {
    await s.close()
  }
})
