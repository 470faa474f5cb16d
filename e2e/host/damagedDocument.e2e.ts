// A stored document edited by hand, in the real window: two projects sharing
// an id, a step without one, a position of 1e300 and a key this program does
// not know. Each project opens as itself, a step added lands where it was
// added, the Kanban opens with no form of its own, and the first save keeps
// the stored text aside and says so.
import { describe, expect, it } from 'vitest'
import { By, Key, until, type WebDriver } from 'selenium-webdriver'
import { DOC_KEY, UNREADABLE_PREFIX } from '../../service/document'
import { launchApp, signInWindow, useTestEnvironment } from './harness'

const env = useTestEnvironment()
const T = '2026-01-01T00:00:00.000Z'

const step = (id: string | null, title: string, position: number) => ({
  id,
  project_id: 'p1',
  title,
  description: null,
  weight: 1,
  status: 'todo',
  position,
  start_date: null,
  end_date: null,
})
const project = (name: string, steps: unknown[]) => ({
  id: 'p1',
  name,
  description: null,
  nota_fiscal: null,
  client_id: null,
  template_id: null,
  created_at: T,
  steps,
})
const DAMAGED = JSON.stringify({
  version: 5,
  projects: [project('Alfa', [step('s1', 'Passo Alfa', 1e300)]), project('Beta', [step(null, 'Passo Beta', 0)])],
})

const stored = async (driver: WebDriver) =>
  JSON.parse(await driver.executeScript<string>('return localStorage.getItem(arguments[0])', DOC_KEY)) as {
    projects: { id: string; name: string; steps: { title: string }[] }[]
  }

describe('a document damaged by hand, in the real window', () => {
  it('opens each project as itself, stores a new step where it was added, and keeps the text aside once', async () => {
    const app = await launchApp({ ...env })
    try {
      const { driver } = app
      await driver.wait(until.elementLocated(By.id('auth-username')), 20_000)
      await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', DOC_KEY, DAMAGED)
      await driver.navigate().refresh()
      await signInWindow(driver)

      const beta = await driver.wait(
        until.elementLocated(By.xpath("//*[contains(@class,'project-card')][.//*[normalize-space(text())='Beta']]")),
        20_000,
      )
      await beta.click()
      // The heading names the project opened (its text read from the page: the
      // heading may still be fading in).
      await driver.wait(
        async () =>
          (await driver.executeScript<string | null>('return document.querySelector("h1.project-name")?.textContent')) ===
          'Beta',
        15_000,
      )
      const title = await driver.wait(
        until.elementLocated(By.css('.step-item input[aria-label="Título da etapa"]')),
        10_000,
      )
      expect(await title.getAttribute('value')).toBe('Passo Beta')

      await driver.findElement(By.css('input[aria-label="Título da nova etapa"]')).sendKeys('Nova em Beta', Key.ENTER)
      await driver.wait(async () => {
        const doc = await stored(driver)
        return doc.projects.some((p) => p.name === 'Beta' && p.steps.some((s) => s.title === 'Nova em Beta'))
      }, 15_000)
      const doc = await stored(driver)
      expect(doc.projects.find((p) => p.name === 'Alfa')!.steps.map((s) => s.title)).toEqual(['Passo Alfa'])
      expect(new Set(doc.projects.map((p) => p.id)).size).toBe(2)

      const copies = await driver.executeScript<string[]>(
        `return Object.keys(localStorage).filter((k) => k.startsWith(arguments[0] + ':')).map((k) => localStorage.getItem(k))`,
        UNREADABLE_PREFIX,
      )
      expect(copies).toEqual([DAMAGED])
      const notice = await driver.wait(
        until.elementLocated(By.xpath("//*[contains(., 'Alguns dados guardados estavam danificados')]")),
        10_000,
      )
      expect(await notice.isDisplayed()).toBe(true)

      // The Kanban of the project whose step had no id opens on its cards, with no form open by itself.
      const kanban = await driver.findElement(
        By.xpath("//*[contains(@class,'view-switch')]//*[normalize-space(text())='Kanban']"),
      )
      await kanban.click()
      await driver.wait(until.elementLocated(By.css('.kanban-card')), 15_000)
      await driver.sleep(500)
      const dialogs = await driver.findElements(By.xpath("//*[@role='dialog'][.//*[normalize-space(text())='Editar etapa']]"))
      expect(dialogs).toHaveLength(0)
    } finally {
      expect(await app.close()).toBe(0)
    }
  })
})
