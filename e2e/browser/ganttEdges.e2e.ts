import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession, type Session } from './browser'
import { ADMIN, chooseView, loadProject, projectDoc, storedStep, type StepSeed } from './projectFixture'

// Dates at the edges of the calendar in the built page: the first years, the
// last day, dates the chart cannot read, and a year typed far from today.

const baseUrl = inject('baseUrl')
let s: Session
let page: Page

beforeAll(async () => {
  s = await openSession({ width: 1280, height: 800 })
  page = s.page
})
afterAll(async () => {
  await s?.close()
})

const SEEDS: StepSeed[] = [
  { title: 'Primeira', start: '0001-01-01', end: '0001-01-03' },
  { title: 'Última', start: '9999-12-20', end: '9999-12-31' },
  { title: 'Barras', start: '2026/03/05', end: '2026-03-09' },
  { title: 'Invertida', start: '2026-03-18', end: '2026-03-10' },
]

async function openChart() {
  await loadProject(page, baseUrl, await projectDoc(SEEDS), ADMIN)
  await chooseView(page, 'Gantt')
  await page.locator('.gantt .bar').first().waitFor()
}
const bar = (title: string) =>
  page.locator('.gantt .bar', { hasText: '' }).and(page.locator(`[aria-label^="${title} ("]`))

describe('dates at the edges in the Gantt chart', () => {
  it.each([
    ['→ on a bar from 0001-01-01', 'Primeira', 'ArrowRight', ['0001-01-02', '0001-01-04']],
    ['Shift+→ on a bar ending 9999-12-31', 'Última', 'Shift+ArrowRight', ['9999-12-20', '9999-12-31']],
    ['→ on a bar ending 9999-12-31', 'Última', 'ArrowRight', ['9999-12-20', '9999-12-31']],
  ])('%s stores %j', async (_, title, key, [start, end]) => {
    await openChart()
    await bar(title).focus()
    await page.keyboard.press(key)
    await page.waitForTimeout(400)
    const step = await storedStep(page, title)
    expect([step.start_date, step.end_date]).toEqual([start, end])
  })

  it('lists a step it cannot read as undated, draws the others inside the track and names year 1', async () => {
    await openChart()
    expect(await page.locator('.undated-row').allInnerTexts()).toEqual(['Barras'])
    const boxes = await page
      .locator('.gantt .bar')
      .evaluateAll((bars) =>
        bars.map((b) => [parseFloat((b as HTMLElement).style.left), parseFloat((b as HTMLElement).style.width)]),
      )
    expect(boxes).toHaveLength(3)
    for (const [left, width] of boxes) {
      expect(left).toBeGreaterThanOrEqual(0)
      expect(left + width).toBeLessThanOrEqual(100.0001)
    }
    const band = await page.locator('.month-label').allInnerTexts()
    expect(band.some((label) => /19\d\d/.test(label))).toBe(false)
  })

  it.each([
    ['an end in year 26', 'Fim', '05/03/0026', 'O fim não pode ser antes do início (18/03/2026).', null, '2026-03-10'],
    ['an end a thousand years on', 'Fim', '20/03/3026', null, 'Usar esta data', '3026-03-20'],
    ['an end a thousand years on, corrected', 'Fim', '20/03/3026', null, 'Corrigir', '2026-03-10'],
  ])('a typed date: %s', async (_, label, typed, why, answer, stored) => {
    await openChart()
    await bar('Invertida').focus()
    await page.keyboard.press('Enter')
    const field = page.locator('.editor-box').getByLabel(label, { exact: true })
    await field.fill(typed)
    await field.press('Enter')
    if (answer) {
      const question = page.locator('.p-confirmdialog')
      await question.getByText('está a mais de 50 anos de hoje').waitFor()
      await question.getByRole('button', { name: answer }).click()
    } else {
      await expect.poll(() => page.locator('.editor-box [role="alert"]').innerText()).toBe(why)
    }
    await page.waitForTimeout(400)
    expect((await storedStep(page, 'Invertida')).end_date).toBe(stored)
  })
})
