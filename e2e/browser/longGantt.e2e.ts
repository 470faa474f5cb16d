import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession, type Session } from './browser'
import { ADMIN, chooseView, loadProject, projectDoc, storedDoc } from './projectFixture'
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
const bar = (id: string) => page.locator(`.gantt .bar[data-step-id="${id}"]`)
const focusedId = () => page.evaluate(() => document.activeElement?.getAttribute('data-step-id') ?? null)
const frame = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))))

/** Whether the element's middle lies in the chart's view: below its head, right of the name column. */
const inChartView = (selector: string) =>
  page.evaluate((sel) => {
    const el = document.querySelector(sel)
    const scroller = document.querySelector('.gantt')!
    if (!el) return false
    const r = el.getBoundingClientRect()
    const view = scroller.getBoundingClientRect()
    const top = document.querySelector('.chart-head')!.getBoundingClientRect().bottom
    const left = document.querySelector('.head-label')!.getBoundingClientRect().right
    const x = Math.min(Math.max(r.left, left + 1), r.right - 1)
    const y = (r.top + r.bottom) / 2
    return x >= left && x <= view.right && y >= top && y <= view.bottom
  }, selector)

/** Whether today's line stands in the timeline's visible part, right of the name column. */
const todayInView = () =>
  page.evaluate(() => {
    const x = document.querySelector('.chart-head .today-line')!.getBoundingClientRect().left
    const left = document.querySelector('.head-label')!.getBoundingClientRect().right
    return x > left && x < document.querySelector('.gantt')!.getBoundingClientRect().right
  })

/** The first step running today in row order, else the next to start: where the chart opens. */
function todaysStep() {
  const d = new Date()
  const today = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
  const rows = longProjectSeeds()
    .filter((s) => s.start && s.end)
    .sort((a, b) => (a.start! < b.start! ? -1 : a.start! > b.start! ? 1 : 0))
  return rows.find((s) => s.start! <= today && today <= s.end!) ?? rows.find((s) => s.start! > today)!
}

async function stepId(title: string): Promise<string> {
  const doc = await storedDoc(page)
  return doc.projects.flatMap((p) => p.steps).find((s) => s.title === title)!.id
}

/** Bars whose dates are drawn, and those of them whose text is cut. */
const labels = () =>
  page.evaluate(() => {
    const texts = [...document.querySelectorAll<HTMLElement>('.gantt .bar-text')]
    return { shown: texts.length, cut: texts.filter((t) => t.scrollWidth > t.clientWidth + 0.5).length }
  })

/** Month names in the band that are cut, or hidden under the name column. */
const cutMonths = () =>
  page.evaluate(() => {
    const edge = document.querySelector('.head-label')!.getBoundingClientRect().right
    const right = document.querySelector('.gantt')!.getBoundingClientRect().right
    return [...document.querySelectorAll<HTMLElement>('.month-label')]
      .filter((label) => {
        const r = label.getBoundingClientRect()
        const month = label.parentElement!.getBoundingClientRect()
        if (r.left >= right) return false
        return r.left < edge - 0.5 || r.right > month.right + 0.5 || label.scrollWidth > label.clientWidth + 0.5
      })
      .map((label) => label.textContent)
  })

describe('a long project in the Gantt chart', () => {
  it('opens on today: its column and the row of the step under way, and "Hoje" comes back to them', async () => {
    const id = await stepId(todaysStep().title)
    await frame()
    expect(await inChartView(`.bar[data-step-id="${id}"]`)).toBe(true)
    expect(await todayInView()).toBe(true)
    await page.locator('.gantt').evaluate((el) => {
      el.scrollTop = 0
      el.scrollLeft = 0
    })
    await frame()
    expect(await inChartView(`.bar[data-step-id="${id}"]`)).toBe(false)
    await page.getByRole('button', { name: 'Hoje' }).click()
    await frame()
    expect(await inChartView(`.bar[data-step-id="${id}"]`)).toBe(true)
    expect(await todayInView()).toBe(true)
  })

  it.each(['Dias', 'Semanas', 'Meses', 'Projeto inteiro'])(
    'draws at "%s", names the months of both years and cuts no label',
    async (scale) => {
      await scaleButton(scale).click()
      expect(await scaleButton(scale).getAttribute('aria-pressed')).toBe('true')
      await page.waitForTimeout(100)
      expect(await page.locator('.gantt .bar').count()).toBeGreaterThan(10)
      const months = await page.locator('.month').evaluateAll((els) => els.map((el) => el.getAttribute('title')!))
      expect(new Set(months.map((m) => m.split(' de ')[1])).size).toBeGreaterThanOrEqual(2)
      const december = months.findIndex((m) => m.startsWith('dezembro de '))
      expect(months[december + 1]).toBe(`janeiro de ${Number(months[december].slice(-4)) + 1}`)
      expect((await labels()).cut).toBe(0)
      expect(await cutMonths()).toEqual([])
    },
  )

  it.each([
    ['Dias', 32],
    ['Semanas', 84],
  ])('gives the columns of "%s" a fixed width of %i px', async (scale, px) => {
    await scaleButton(scale).click()
    const lefts = await page
      .locator('.chart-head .tick')
      .evaluateAll((ticks) => ticks.slice(1, 4).map((t) => t.getBoundingClientRect().left))
    expect(lefts[2] - lefts[1]).toBeCloseTo(lefts[1] - lefts[0], 0)
    expect(lefts[1] - lefts[0]).toBeCloseTo(px, 0)
  })

  it('keeps the month at the left edge named, shortened, while scrolling sideways at "Meses"', async () => {
    await scaleButton('Meses').click()
    const scroller = page.locator('.gantt')
    for (const left of [100, 160, 220, 260, 300, 330]) {
      await scroller.evaluate((el, x) => (el.scrollLeft = x), left)
      await frame()
      expect(await cutMonths()).toEqual([])
    }
    // Some way into a month its name is shortened at the edge rather than cut.
    const names = await page.locator('.month-label').allTextContents()
    expect(names.some((n) => /^[a-zç]{3}\.( \d{4})?$/.test(n))).toBe(true)
  })

  it.each(['Dias', 'Semanas', 'Meses'])(
    'at "%s" a click on a bar opens "Editar etapa" beside it with the focus in it; "Fechar" gives the focus back',
    async (scale) => {
      await scaleButton(scale).click()
      await page.getByRole('button', { name: 'Hoje' }).click()
      await frame()
      const id = await stepId(todaysStep().title)
      await bar(id).click({ position: { x: 4, y: 8 } })
      const box = page.locator('.editor-box')
      await box.waitFor()
      await frame()
      expect(await box.evaluate((el) => el.contains(document.activeElement))).toBe(true)
      expect(await inChartView(`.bar[data-step-id="${id}"]`)).toBe(true)
      expect(await box.isVisible()).toBe(true)
      await box.getByRole('button', { name: 'Fechar' }).click()
      await expect.poll(focusedId).toBe(id)
      expect(await inChartView(`.bar[data-step-id="${id}"]`)).toBe(true)
    },
  )

  it('a bar dragged to dates of another row stays in view with the focus, and the arrows move it alone', async () => {
    await scaleButton('Semanas').click()
    await page.getByRole('button', { name: 'Hoje' }).click()
    await frame()
    const step = todaysStep()
    const id = await stepId(step.title)
    // Another bar had the focus before.
    await page.evaluate(() => document.querySelector<HTMLElement>('.gantt .bar')!.focus({ preventScroll: true }))
    const box = (await bar(id).boundingBox())!
    const nameRight = (await page.locator('.head-label').boundingBox())!
    // The bar's body, clear of its handles and of the name column.
    const x = Math.min(box.x + box.width - 10, Math.max(box.x + 12, nameRight.x + nameRight.width + 4))
    const y = box.y + box.height / 2
    await page.mouse.move(x, y)
    await page.mouse.down()
    // Twenty days later (12 px a day): past a dozen later rows.
    await page.mouse.move(x + 120, y, { steps: 4 })
    await page.mouse.move(x + 240, y, { steps: 4 })
    await page.mouse.up()
    const stored = async () => (await storedDoc(page)).projects.flatMap((p) => p.steps).find((s) => s.id === id)!
    await expect.poll(async () => (await stored()).start_date).not.toBe(step.start)
    const moved = (await stored()).start_date!
    await frame()
    await expect.poll(focusedId).toBe(id)
    expect(await inChartView(`.bar[data-step-id="${id}"]`)).toBe(true)
    await page.keyboard.press('ArrowRight')
    await expect.poll(async () => (await stored()).start_date).not.toBe(moved)
    expect(await focusedId()).toBe(id)
  })

  it("shows the focused bar's whole name in the name column, other names in two lines", async () => {
    await scaleButton('Semanas').click()
    // A long-named row in view, found by its step so the same row is measured throughout.
    const key = await page.evaluate((title) => {
      const top = document.querySelector('.chart-head')!.getBoundingClientRect().bottom
      const rows = [...document.querySelectorAll<HTMLElement>('.chart-row')]
      return rows.find((r) => r.textContent!.includes(title) && r.getBoundingClientRect().top > top)!.dataset.key!
    }, LONG_TITLE)
    const longRow = page.locator(`.chart-row[data-key="${key}"]`)
    const name = longRow.locator('.row-name')
    const cut = () =>
      name.evaluate((el) => el.scrollHeight > el.clientHeight + 1 || el.scrollWidth > el.clientWidth + 1)
    const lineHeight = await name.evaluate((el) => parseFloat(getComputedStyle(el).lineHeight))
    expect(Math.round((await name.boundingBox())!.height / lineHeight)).toBe(2)
    expect(await cut()).toBe(true)
    await longRow.locator('.bar').evaluate((el) => el.focus({ preventScroll: true }))
    expect(await cut()).toBe(false)
    expect((await name.boundingBox())!.height).toBeGreaterThan(3 * lineHeight)
  })

  it('changes the scale with Ctrl+minus once the chart was clicked outside any bar', async () => {
    await scaleButton('Dias').click()
    await page.locator('.chart-head .head-track').click({ position: { x: 5, y: 5 } })
    await page.keyboard.press('Control+Minus')
    expect(await scaleButton('Semanas').getAttribute('aria-pressed')).toBe('true')
  })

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
