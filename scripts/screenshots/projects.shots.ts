import { mkdirSync } from 'node:fs'
import { inject, test } from 'vitest'
import { openSession } from '../../e2e/browser/browser'
import { seedDocument, signIn, THEME_KEY } from '../../e2e/browser/pageActions'
import { LONG_NAME, SITE, workspaceDocument } from '../../e2e/browser/workspaceDocument'

const OUT = 'build/screenshots'
const baseUrl = inject('baseUrl')
mkdirSync(OUT, { recursive: true })

test.each([
  ['light', 960, 600],
  ['light', 1280, 800],
  ['dark', 960, 600],
  ['dark', 1280, 800],
] as const)('projects screen and an open project, %s %ix%i', async (theme, width, height) => {
  const s = await openSession({ width, height })
  try {
    await seedDocument(s.page, await workspaceDocument())
    await s.page.addInitScript(([k, v]) => localStorage.setItem(k, v), [THEME_KEY, theme] as const)
    await s.page.goto(baseUrl)
    await signIn(s.page, 'admin', 'kiwiq')
    await s.page.locator('.project-card').first().waitFor()
    await s.page.mouse.move(0, 0)
    await s.page.waitForTimeout(300)
    const name = `${theme}-${width}x${height}`
    await s.page.screenshot({ path: `${OUT}/projects-${name}.png` })
    await s.page.locator('.project-card', { hasText: SITE }).click()
    await s.page.locator('.project-detail').waitFor()
    await s.page.getByRole('button', { name: 'Detalhes' }).nth(1).click()
    await s.page.waitForTimeout(300)
    await s.page.screenshot({ path: `${OUT}/project-${name}.png` })
    await s.page.locator('.project-detail').evaluate((el) => el.scrollTo(0, el.scrollHeight))
    await s.page.waitForTimeout(200)
    await s.page.screenshot({ path: `${OUT}/project-bottom-${name}.png` })
    await s.page.getByRole('button', { name: 'Voltar' }).click()
    await s.page.locator('.project-card', { hasText: LONG_NAME.slice(0, 30) }).click()
    await s.page.locator('.project-detail').waitFor()
    await s.page.waitForTimeout(300)
    await s.page.screenshot({ path: `${OUT}/project-long-${name}.png` })
  } finally {
    await s.close()
  }
})
