// A step removed in the real window and brought back with Ctrl+Z is stored
// whole, and is still there after a restart of the program.
import { describe, expect, it } from 'vitest'
import { By, Key, until, type WebDriver } from 'selenium-webdriver'
import { DOC_KEY } from '../../service/document'
import type { MockDb, Step } from '../../service/types'
import { launchApp, signInWindow, useTestEnvironment } from './harness'
import { SITE, workspaceDocument } from '../browser/workspaceDocument'

const env = useTestEnvironment()

async function siteSteps(driver: WebDriver): Promise<Partial<Step>[]> {
  const text = await driver.executeScript<string>('return localStorage.getItem(arguments[0])', DOC_KEY)
  const steps = (JSON.parse(text) as MockDb).projects.find((p) => p.name === SITE)!.steps
  return [...steps]
    .sort((a, b) => a.position - b.position)
    .map((s) => ({
      title: s.title,
      description: s.description,
      weight: s.weight,
      status: s.status,
      position: s.position,
      start_date: s.start_date ?? null,
      end_date: s.end_date ?? null,
    }))
}

describe('undo in the real window', () => {
  it('a removed step brought back by Ctrl+Z is there after a restart', async () => {
    const doc = await workspaceDocument()
    let app = await launchApp({ ...env })
    let before: Partial<Step>[] = []
    try {
      const { driver } = app
      await driver.wait(until.elementLocated(By.id('auth-username')), 20_000)
      await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', DOC_KEY, JSON.stringify(doc))
      await driver.navigate().refresh()
      await signInWindow(driver)
      const card = await driver.wait(
        until.elementLocated(By.xpath(`//*[contains(@class,"project-card")][contains(., "${SITE}")]`)),
        15_000,
      )
      await card.click()
      await driver.wait(until.elementLocated(By.css('.project-detail .step-item')), 15_000)
      before = await siteSteps(driver)

      const rows = await driver.findElements(By.css('.step-item'))
      await rows[1].findElement(By.css('button[aria-label="Remover etapa"]')).click()
      await driver.wait(async () => (await siteSteps(driver)).length === before.length - 1, 10_000, 'the removal to be stored')

      // The change enters the history once its answer arrives, which the
      // toast offering to undo it shows.
      await driver.wait(until.elementLocated(By.xpath('//button[normalize-space()="Desfazer"]')), 10_000)
      await driver.findElement(By.css('body')).sendKeys(Key.chord(Key.CONTROL, 'z'))
      const same = async () => JSON.stringify(await siteSteps(driver)) === JSON.stringify(before)
      await driver.wait(same, 10_000, 'the undo to be stored')
    } finally {
      expect(await app.close()).toBe(0)
    }

    app = await launchApp({ ...env })
    try {
      await app.driver.wait(until.elementLocated(By.css('.sidebar, #auth-username')), 20_000)
      expect(await siteSteps(app.driver)).toEqual(before)
    } finally {
      expect(await app.close()).toBe(0)
    }
  })
})
