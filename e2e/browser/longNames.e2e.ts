import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession, type Session } from './browser'
import { seedDocument, signIn } from './pageActions'
import { HUGE, LONG, longNamesDocument, TURNED } from './longNamesDocument'

// Names, titles and descriptions that are one long word, or that hold a
// right-to-left override, on every screen that shows them: the buttons stay
// in the window, and each such text is set apart from the page's own words.

const baseUrl = inject('baseUrl')
const SIZES = [
  [960, 600],
  [1280, 800],
] as const
const USER_TEXTS = [...Object.values(LONG), ...Object.values(TURNED), HUGE]

let s: Session
let page: Page

beforeAll(async () => {
  s = await openSession({ width: 960, height: 600 })
  page = s.page
  await seedDocument(page, await longNamesDocument())
  await page.goto(baseUrl)
  await signIn(page, 'admin', 'kiwiq')
})
afterAll(async () => {
  await s?.close()
})

/** The screen of a side-bar entry, afresh. */
async function go(entry: string) {
  await page.reload()
  await page.locator('.sidebar-entry', { hasText: entry }).click()
  await page.locator('.sidebar-entry.active', { hasText: entry }).waitFor()
}

async function openProject(name: string, view?: 'Kanban' | 'Gantt') {
  await go('Projetos')
  await page.locator('.project-card', { hasText: name.slice(0, 40) }).click()
  await page.locator('.project-detail').waitFor()
  if (view) await page.locator('.view-switch').getByText(view, { exact: true }).click()
}

/** Each screen, with an element that shows it is drawn. */
const SCREENS: [string, () => Promise<void>, string][] = [
  ['projects', () => go('Projetos'), '.project-card'],
  ['a project, its step list', () => openProject(LONG.project), '.step-item'],
  ['a project, its Kanban board', () => openProject(LONG.project, 'Kanban'), '.kanban-card'],
  ['a project, its Gantt chart', () => openProject(LONG.project, 'Gantt'), '.gantt .bar'],
  ['templates', () => go('Templates'), '.template-card'],
  [
    'a template',
    async () => {
      await go('Templates')
      await page.locator('.template-card').first().click()
    },
    '.template-detail',
  ],
  ['clients', () => go('Clientes'), '.p-datatable-tbody tr'],
  ['users', () => go('Usuários'), '.p-datatable-tbody tr'],
  ['completed projects', () => go('Concluídos'), '.project-card'],
  [
    'the new template dialog, with a long step',
    async () => {
      await go('Templates')
      await page.getByRole('button', { name: 'Novo template' }).click()
      await page.locator('#template-name').fill(LONG.template)
      await page.getByRole('textbox', { name: 'Título da etapa', exact: true }).fill(LONG.step)
      await page.getByRole('textbox', { name: 'Descrição da etapa', exact: true }).fill(LONG.description)
      await page.getByRole('button', { name: 'Adicionar etapa' }).click()
    },
    '.draft-line',
  ],
  [
    'the new project dialog, a long client chosen',
    async () => {
      await go('Projetos')
      await page.getByRole('button', { name: 'Novo projeto' }).click()
      await page.locator('.p-dialog .p-select').first().click()
      await page.getByRole('option', { name: LONG.client }).click()
      await page.locator('.p-dialog .p-select').first().click()
    },
    '.p-select-option',
  ],
]

/** Buttons drawn outside the window, by name and place. */
const buttonsOutside = () =>
  page.evaluate(() =>
    [...document.querySelectorAll('button')]
      .filter((b) => b.getClientRects().length > 0)
      .map((b) => ({ b, r: b.getBoundingClientRect() }))
      .filter(({ r }) => r.left < 0 || r.right > window.innerWidth)
      .map(({ b, r }) => `${b.getAttribute('aria-label') ?? b.textContent?.trim()} at x ${Math.round(r.left)}`),
  )

/**
 * User texts not set apart from the words around them: a text node holding
 * one must sit in an element that isolates it (unicode-bidi isolate, as a
 * <bdi> or an element with dir="auto") and holds nothing else.
 */
const unisolated = () =>
  page.evaluate((texts) => {
    const found: string[] = []
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT)
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = texts.find((t) => node.textContent?.includes(t))
      const el = node.parentElement
      if (!text || !el || el.getClientRects().length === 0) continue
      const isolated = ['isolate', 'plaintext'].includes(getComputedStyle(el).unicodeBidi)
      if (!isolated || el.textContent?.trim() !== text)
        found.push(`${text.slice(0, 12)} in <${el.tagName.toLowerCase()} class="${el.className}">`)
    }
    return found
  }, USER_TEXTS)

describe.each(SCREENS)('%s, with long and turned names', (_, open, drawn) => {
  beforeAll(async () => {
    await page.setViewportSize({ width: 960, height: 600 })
    await open()
    await page.locator(drawn).first().waitFor()
  })

  it.each(SIZES)('keeps every button in the window at %i × %i', async (width, height) => {
    await page.setViewportSize({ width, height })
    await page.waitForTimeout(100)
    expect(await buttonsOutside()).toEqual([])
  })

  it('sets every user text apart from the words around it', async () => {
    expect(await unisolated()).toEqual([])
  })
})

describe('the delete question', () => {
  const dialog = () => page.locator('.p-confirmdialog')

  it.each(SIZES)(
    'keeps its width and its buttons in the window at %i × %i, for a name of 100 000 characters',
    async (width, height) => {
      await page.setViewportSize({ width, height })
      await openProject(HUGE)
      await page.getByRole('button', { name: 'Excluir projeto' }).click()
      for (const name of ['Cancelar', 'Excluir']) {
        const box = (await dialog().getByRole('button', { name, exact: true }).boundingBox())!
        expect(box.x).toBeGreaterThanOrEqual(0)
        expect(box.y).toBeGreaterThanOrEqual(0)
        expect(box.x + box.width).toBeLessThanOrEqual(width)
        expect(box.y + box.height).toBeLessThanOrEqual(height)
      }
      expect((await dialog().boundingBox())!.width).toBeLessThanOrEqual(Math.min(width, 600))
      // The message scrolls from its first line: none of it above the reach of the scroll.
      const [messageTop, contentTop] = await dialog().evaluate((el) => [
        el.querySelector('.p-confirmdialog-message')!.getBoundingClientRect().top,
        el.querySelector('.p-dialog-content')!.getBoundingClientRect().top,
      ])
      expect(messageTop).toBeGreaterThanOrEqual(contentTop)
      await dialog().getByRole('button', { name: 'Cancelar' }).click()
      await dialog().waitFor({ state: 'detached' })
    },
  )

  it('reads its own sentence left to right after a name holding a right-to-left override', async () => {
    await page.setViewportSize({ width: 1280, height: 800 })
    await openProject(TURNED.project)
    await page.getByRole('button', { name: 'Excluir projeto' }).click()
    const message = dialog().locator('.p-confirmdialog-message')
    expect(await message.textContent()).toBe(`Excluir o projeto "${TURNED.project}"? Esta ação não pode ser desfeita.`)
    // Each letter of the sentence is drawn right of the one before it on its line.
    const backwards = await message.evaluate((el) => {
      const sentence = 'Esta ação não pode ser desfeita.'
      const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT)
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const at = node.textContent!.indexOf(sentence)
        if (at < 0) continue
        const box = (i: number) => {
          const range = document.createRange()
          range.setStart(node, at + i)
          range.setEnd(node, at + i + 1)
          return range.getBoundingClientRect()
        }
        const pairs = [...sentence].slice(1).map((_, i) => [box(i), box(i + 1)])
        return pairs.filter(([a, b]) => a.top === b.top && a.left >= b.left).length
      }
      return -1
    })
    expect(backwards).toBe(0)
    await dialog().getByRole('button', { name: 'Cancelar' }).click()
  })
})
