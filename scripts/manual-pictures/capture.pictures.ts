// The quick manual's ten pictures, 1281 x 645 each, captured from the built
// page in Chromium over the demo data, with the clock fixed at the demo's
// "today". Run by `make manual-pictures`, which then optimises them.
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { beforeAll, inject, test, vi } from 'vitest'
import { openSession, type Session } from '../../e2e/browser/browser'
import { TOKEN_KEY } from '../../service/tokens'
import { THEME_KEY } from '../../state/theme'
import { COMMON_USER, fixedIds, NOW, seedDemo, TIME_ZONE, type Demo } from './demo'

const OUT = process.env.OBRIVO_PICTURES_DIR ?? 'resources'
const SIZE = { width: 1281, height: 645 }
const baseUrl = inject('baseUrl')
// Drawing that comes out the same pixel for pixel from one run to the next.
const STEADY_DRAWING = [
  '--force-color-profile=srgb',
  '--disable-partial-raster',
  '--num-raster-threads=1',
  '--disable-threaded-animation',
  '--disable-threaded-scrolling',
]

let demo: Demo
beforeAll(async () => {
  mkdirSync(OUT, { recursive: true })
  const ids = vi
    .spyOn(globalThis.crypto, 'randomUUID')
    .mockImplementation(fixedIds() as () => `${string}-${string}-${string}-${string}-${string}`)
  try {
    demo = await seedDemo()
  } finally {
    ids.mockRestore()
  }
})

/** The demo in a fresh browser profile at the demo's "today", signed in as the administrator or not. */
async function withDemo(signedIn: boolean, run: (page: Page) => Promise<void>): Promise<void> {
  const s: Session = await openSession({ ...SIZE, locale: 'pt-BR', timezoneId: TIME_ZONE, args: STEADY_DRAWING })
  try {
    await start(s.page, signedIn)
    await run(s.page)
  } finally {
    await s.close()
  }
}

async function start(page: Page, signedIn: boolean): Promise<void> {
  const entries: Record<string, string> = { ...demo.storage, [THEME_KEY]: 'light' }
  if (!signedIn) delete entries[TOKEN_KEY]
  await page.clock.setFixedTime(NOW)
  await page.addInitScript((seed) => {
    if (localStorage.length === 0) for (const [key, value] of Object.entries(seed)) localStorage.setItem(key, value)
  }, entries)
  await page.goto(baseUrl)
}

async function capture(page: Page, name: string): Promise<void> {
  await page.mouse.move(0, 0)
  await page.evaluate(async () => {
    ;(document.activeElement as HTMLElement | null)?.blur()
    await document.fonts.ready
  })
  // Toasts, transitions and the dialog's opening settle.
  await page.waitForTimeout(700)
  await page.screenshot({ path: join(OUT, name), animations: 'disabled', caret: 'hide' })
}

async function sidebar(page: Page, entry: string): Promise<void> {
  await page.locator('.sidebar').getByRole('button', { name: entry, exact: true }).click()
}

async function openFeatured(page: Page): Promise<void> {
  await page.getByText(demo.featured.name, { exact: true }).first().click()
  await page.getByRole('heading', { name: demo.featured.name }).waitFor()
}

async function viewMode(page: Page, label: string): Promise<void> {
  await page.getByRole('group', { name: 'Modo de visualização' }).getByText(label, { exact: true }).click()
}

test('slide 1: the sign-in screen', () =>
  withDemo(false, async (page) => {
    await page.getByRole('button', { name: 'Entrar' }).waitFor()
    // A filled form, ready to go in.
    await page.getByLabel('Usuário', { exact: true }).fill(COMMON_USER.username)
    await page.locator('#auth-password').fill(COMMON_USER.password)
    await capture(page, 'login_example.png')
  }))

test('slide 2: the running projects', () =>
  withDemo(true, async (page) => {
    await page.getByText(demo.featured.name, { exact: true }).first().waitFor()
    await capture(page, 'projetos_example.png')
  }))

test("slide 3: a project's steps with weights and status", () =>
  withDemo(true, async (page) => {
    await openFeatured(page)
    await page.getByRole('heading', { name: 'Etapas', exact: true }).waitFor()
    await capture(page, 'steps_example.png')
  }))

test('slide 4: the Kanban board', () =>
  withDemo(true, async (page) => {
    await openFeatured(page)
    await viewMode(page, 'Kanban')
    await page.getByText('Em andamento', { exact: true }).first().waitFor()
    await capture(page, 'kanbam_example.png')
  }))

test('slide 5: the Gantt timeline', () =>
  withDemo(true, async (page) => {
    await openFeatured(page)
    await viewMode(page, 'Gantt')
    await page.locator('[class*="bar-deadline-"]').first().waitFor()
    await capture(page, 'gantt_example.png')
  }))

test('slide 6: the templates', () =>
  withDemo(true, async (page) => {
    await sidebar(page, 'Templates')
    await page.getByRole('button', { name: demo.template.name, exact: true }).click()
    await page.getByRole('heading', { name: 'Etapas do template' }).waitFor()
    await capture(page, 'templates_example.png')
  }))

test('slide 7: the clients', () =>
  withDemo(true, async (page) => {
    await sidebar(page, 'Clientes')
    await page.getByText('Padaria Pão Dourado Ltda.').first().waitFor()
    await capture(page, 'cliente_example.png')
  }))

test('slide 8: the completed projects', () =>
  withDemo(true, async (page) => {
    await sidebar(page, 'Concluídos')
    await page.getByText('Campanha de Natal 2025').first().waitFor()
    await capture(page, 'concluido_example.png')
  }))

test('slide 9: the users and their roles', () =>
  withDemo(true, async (page) => {
    await sidebar(page, 'Usuários')
    await page.getByText('joana.ribeiro').first().waitFor()
    await capture(page, 'user_example.png')
  }))

test('slide 10: undo and the keyboard', () =>
  withDemo(true, async (page) => {
    await openFeatured(page)
    await viewMode(page, 'Kanban')
    const card = (n: number) => page.locator('.column-body[data-status="todo"] .kanban-card').nth(n)
    await card(0).waitFor()
    // A card moved by the keyboard, with the toast that takes it back, and
    // the next card picked up.
    await card(0).focus()
    for (const key of ['Space', 'ArrowRight', 'Space']) await page.keyboard.press(key)
    await page.locator('.p-toast-message').getByRole('button', { name: 'Desfazer' }).waitFor()
    await card(0).focus()
    await page.keyboard.press('Space')
    await page.locator('.kanban-card.kb-lifted').waitFor()
    await capture(page, 'teclado_example.png')
  }))
