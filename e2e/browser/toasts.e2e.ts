import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession, type Session } from './browser'
import { THEME_KEY } from './pageActions'
import { ADMIN, chooseView, loadProject, projectDoc, type StepSeed } from './projectFixture'

// A toast never lies over a control, at the smallest and the usual window
// size, in both themes, and the working area's controls stay usable while it
// is shown; it is opaque, and its "Desfazer" looks like a button.

const baseUrl = inject('baseUrl')

const SEEDS: StepSeed[] = [
  { title: 'Fundação', start: '2026-03-02', end: '2026-03-10' },
  { title: 'Estrutura', start: '2026-03-09', end: '2026-03-20' },
  { title: 'Alvenaria' },
  { title: 'Instalações hidráulicas' },
  { title: 'Instalações elétricas' },
  { title: 'Cobertura' },
]

const scrollDown = (page: Page) => page.locator('.project-detail').evaluate((el) => el.scrollTo(0, el.scrollHeight))

// Each screen: the view, the change that shows a toast, and the control at the
// bottom of the working area that a toast used to cover.
const SCREENS: [string, 'Lista' | 'Kanban' | 'Gantt', (page: Page) => Promise<void>, string][] = [
  [
    'a step removed from the list',
    'Lista',
    async (page) => {
      await page.locator('.step-item').first().getByRole('button', { name: 'Remover etapa' }).click()
      await scrollDown(page)
    },
    'Adicionar etapa',
  ],
  [
    'a step added on the board',
    'Kanban',
    async (page) => {
      await page.getByLabel('Título da nova etapa').fill('Pintura externa')
      await page.keyboard.press('Enter')
    },
    'Adicionar etapa',
  ],
  [
    'a bar moved on the timeline',
    'Gantt',
    async (page) => {
      await page.locator('.bar').first().focus()
      await page.keyboard.press('ArrowRight')
    },
    'Adicionar etapa',
  ],
]

/** Every control of the layout (side bar and screen) in the window that a toast lies over. */
function coveredControls(page: Page) {
  return page.evaluate(() => {
    const toasts = [...document.querySelectorAll('.p-toast-message')].map((t) => t.getBoundingClientRect())
    const controls = document.querySelectorAll<HTMLElement>(
      '.layout :is(button, input, textarea, select, a[href], [tabindex]:not([tabindex="-1"]))',
    )
    const covered: string[] = []
    for (const control of controls) {
      const r = control.getBoundingClientRect()
      if (r.width === 0 || r.height === 0 || r.bottom <= 0 || r.top >= innerHeight) continue
      if (toasts.some((t) => r.left < t.right && t.left < r.right && r.top < t.bottom && t.top < r.bottom))
        covered.push(control.getAttribute('aria-label') || control.textContent?.trim() || control.className)
    }
    const outside = toasts.some((t) => t.top < 0 || t.left < 0 || t.bottom > innerHeight || t.right > innerWidth)
    return { toasts: toasts.length, covered, outside }
  })
}

/** The toast's fill and the "Desfazer" button's frame. */
function toastLook(page: Page) {
  return page.evaluate(() => {
    const toast = getComputedStyle(document.querySelector('.p-toast-message')!)
    const button = getComputedStyle(document.querySelector('.p-toast-message .toast-action')!)
    return {
      background: toast.backgroundColor,
      backdrop: toast.backdropFilter,
      buttonBorder: `${button.borderTopWidth} ${button.borderTopStyle}`,
      buttonBorderColor: button.borderTopColor,
      buttonBackground: button.backgroundColor,
    }
  })
}

/** Opaque: rgb(), or rgba()/color() with an alpha of 1. */
const opaque = (colour: string) => !/(rgba\(.*,\s*0?\.\d+\)|\/\s*0?\.\d+\)|^transparent$)/.test(colour)

describe.each([
  [1280, 800],
  [960, 600],
])('toasts at %i x %i', (width, height) => {
  let s: Session
  let page: Page
  beforeAll(async () => {
    s = await openSession({ width, height })
    page = s.page
  })
  afterAll(async () => {
    await s?.close()
  })

  describe.each(['light', 'dark'] as const)('%s theme', (theme) => {
    it.each(SCREENS)('%s: the toast covers no control', async (_, view, change, bottomControl) => {
      await page.goto(baseUrl)
      await page.evaluate(([key, value]) => localStorage.setItem(key, value), [THEME_KEY, theme] as const)
      await loadProject(page, baseUrl, await projectDoc(SEEDS), ADMIN)
      await chooseView(page, view)
      await change(page)
      await page.locator('.p-toast-message').getByRole('button', { name: 'Desfazer' }).waitFor()
      // The toast's entrance has ended.
      await page.waitForTimeout(400)

      const found = await coveredControls(page)
      expect(found.toasts).toBeGreaterThan(0)
      expect(found.outside).toBe(false)
      expect(found.covered).toEqual([])
      // The control that was covered is the one the pointer reaches.
      const add = page.locator('.content').getByRole('button', { name: bottomControl })
      const box = (await add.boundingBox())!
      const hit = await page.evaluate(
        ([x, y]) =>
          document.elementFromPoint(x, y)?.closest('button')?.getAttribute('aria-label') ??
          document.elementFromPoint(x, y)?.closest('button')?.textContent?.trim(),
        [box.x + box.width - 4, box.y + box.height / 2] as const,
      )
      expect(hit).toBe(bottomControl)

      const look = await toastLook(page)
      expect(opaque(look.background), look.background).toBe(true)
      expect(look.backdrop).toMatch(/^(none|blur\(0px\))$/)
      expect(look.buttonBorder).toBe('1px solid')
      expect(opaque(look.buttonBorderColor)).toBe(true)
      expect(look.buttonBackground).not.toBe(look.background)
    })
  })
})
