import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession, type Session } from './browser'
import { ADMIN, chooseView, loadProject, projectDoc } from './projectFixture'
import { LONG_TITLE, longProjectSeeds } from './longProject'

// The Gantt chart of a project of 300 steps over 14 months, at each scale:
// what a new user needs to read it and to get from a bar to its form.

const baseUrl = inject('baseUrl')
let s: Session
let page: Page

beforeAll(async () => {
  s = await openSession({ width: 1280, height: 800 })
  page = s.page
  await loadProject(page, baseUrl, await projectDoc(longProjectSeeds()), ADMIN)
  await chooseView(page, 'Gantt')
  await page.locator('.gantt .bar').first().waitFor()
})
afterAll(async () => {
  await s?.close()
})

const scaleButton = (label: string) => page.locator('.gantt-scale').getByRole('button', { name: label, exact: true })

/** Bars whose dates are drawn, and those of them whose text is cut. */
const labels = () =>
  page.evaluate(() => {
    const texts = [...document.querySelectorAll<HTMLElement>('.gantt .bar-text')]
    return { shown: texts.length, cut: texts.filter((t) => t.scrollWidth > t.clientWidth + 0.5).length }
  })

describe('a long project in the Gantt chart', () => {
  it.each(['Dias', 'Semanas', 'Meses'])(
    'draws at "%s", names the months of both years and cuts no label',
    async (scale) => {
      await scaleButton(scale).click()
      expect(await scaleButton(scale).getAttribute('aria-pressed')).toBe('true')
      await page.waitForTimeout(100)
      expect(await page.locator('.gantt .bar').count()).toBeGreaterThan(10)
      const months = await page.locator('.month-label').allTextContents()
      expect(new Set(months.map((m) => m.split(' de ')[1])).size).toBeGreaterThanOrEqual(2)
      const december = months.findIndex((m) => m.startsWith('dezembro de '))
      expect(months[december + 1]).toBe(`janeiro de ${Number(months[december].slice(-4)) + 1}`)
      expect((await labels()).cut).toBe(0)
    },
  )

  it('scrolls sideways at "Semanas" with the name column in place, and "Hoje" brings today into view', async () => {
    await scaleButton('Semanas').click()
    const chart = page.locator('.gantt')
    const wide = await chart.evaluate((el) => el.scrollWidth > el.clientWidth * 3)
    expect(wide).toBe(true)
    await page.getByRole('button', { name: 'Hoje' }).click()
    const { labelLeft, todayLeft, chartLeft, chartRight } = await chart.evaluate((el) => {
      const box = el.getBoundingClientRect()
      return {
        labelLeft: el.querySelector('.row-label')!.getBoundingClientRect().left,
        todayLeft: el.querySelector('.chart-head .today-line')!.getBoundingClientRect().left,
        chartLeft: box.left,
        chartRight: box.right,
      }
    })
    expect(Math.abs(labelLeft - chartLeft)).toBeLessThan(3)
    expect(todayLeft).toBeGreaterThan(chartLeft)
    expect(todayLeft).toBeLessThan(chartRight)
    // At "Semanas" a 15-day bar holds its dates: some labels are drawn.
    expect((await labels()).shown).toBeGreaterThan(0)
  })

  it('changes the scale with Ctrl+minus and Ctrl+plus while the chart has the focus', async () => {
    await scaleButton('Dias').click()
    await page.locator('.gantt .bar').first().focus()
    await page.keyboard.press('Control+Minus')
    expect(await scaleButton('Semanas').getAttribute('aria-pressed')).toBe('true')
    await page.keyboard.press('Control+Equal')
    expect(await scaleButton('Dias').getAttribute('aria-pressed')).toBe('true')
  })

  it('gives whole step names to the name column as title, and its edge widens it from the keyboard', async () => {
    const label = page.locator('.row-label', { hasText: LONG_TITLE }).first()
    expect(await label.getAttribute('title')).toContain(LONG_TITLE)
    const before = (await label.boundingBox())!.width
    await page.getByRole('separator', { name: 'Largura da coluna das etapas' }).focus()
    await page.keyboard.press('ArrowRight')
    await page.keyboard.press('ArrowRight')
    expect((await label.boundingBox())!.width).toBeCloseTo(before + 32, 0)
  })

  it('Enter on a bar brings the editor into view with the focus in it; Escape goes back to the bar', async () => {
    const bar = page.locator('.gantt .bar').nth(5)
    const id = await bar.getAttribute('data-step-id')
    await bar.focus()
    await page.keyboard.press('Enter')
    const box = page.locator('.editor-box')
    await box.waitFor()
    expect(await box.evaluate((el) => el.contains(document.activeElement))).toBe(true)
    const inView = await box.evaluate((el) => {
      const r = el.getBoundingClientRect()
      return r.top >= 0 && r.top < window.innerHeight
    })
    expect(inView).toBe(true)
    await page.keyboard.press('Tab')
    await page.keyboard.press('Escape')
    // The editor hands the focus back once the field has finished with the key.
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-step-id'))).toBe(id)
  })

  it('keeps the document exactly the window height', async () => {
    const heights = await page.evaluate(() => {
      document.scrollingElement!.scrollTop = 200
      return {
        doc: document.documentElement.scrollHeight,
        win: window.innerHeight,
        top: document.scrollingElement!.scrollTop,
      }
    })
    expect(heights).toEqual({ doc: heights.win, win: heights.win, top: 0 })
  })
})
