// The first years of the calendar in the real window: a bar from 0001-01-01
// moved a day with → is stored as 0001-01-02, never as a date of the 1900s.
import { describe, expect, it } from 'vitest'
import { By, Key, until, type WebDriver } from 'selenium-webdriver'
import { DOC_KEY } from '../../service/document'
import { launchApp, signInWindow, useTestEnvironment } from './harness'
import { PROJECT_NAME, projectDoc } from '../browser/projectFixture'

const env = useTestEnvironment()

const storedDates = async (driver: WebDriver, title: string) => {
  const text = await driver.executeScript<string>('return localStorage.getItem(arguments[0])', DOC_KEY)
  const steps = JSON.parse(text).projects.flatMap((p: { steps: unknown[] }) => p.steps) as {
    title: string
    start_date: string
    end_date: string
  }[]
  const step = steps.find((s) => s.title === title)!
  return [step.start_date, step.end_date]
}

describe('the first years in the real window', () => {
  it('→ on a bar from 0001-01-01 stores 0001-01-02', async () => {
    const doc = await projectDoc([
      { title: 'Primeira', start: '0001-01-01', end: '0001-01-03' },
      { title: 'Segunda', start: '0001-02-01', end: '0001-02-10' },
    ])
    const app = await launchApp({ ...env })
    try {
      const { driver } = app
      await driver.wait(until.elementLocated(By.id('auth-username')), 20_000)
      await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', DOC_KEY, JSON.stringify(doc))
      await driver.navigate().refresh()
      await signInWindow(driver)
      const card = await driver.wait(
        until.elementLocated(
          By.xpath(`//*[contains(@class,'project-card')][.//*[normalize-space(text())='${PROJECT_NAME}']]`),
        ),
        20_000,
      )
      await card.click()
      const gantt = await driver.wait(
        until.elementLocated(By.xpath("//*[contains(@class,'view-switch')]//*[normalize-space(text())='Gantt']")),
        15_000,
      )
      await gantt.click()
      const bar = await driver.wait(until.elementLocated(By.css('.gantt .bar[aria-label^="Primeira ("]')), 15_000)
      await driver.executeScript('arguments[0].focus()', bar)
      await bar.sendKeys(Key.ARROW_RIGHT)
      await driver.wait(async () => (await storedDates(driver, 'Primeira'))[0] !== '0001-01-01', 10_000)
      expect(await storedDates(driver, 'Primeira')).toEqual(['0001-01-02', '0001-01-04'])
    } finally {
      expect(await app.close()).toBe(0)
    }
  })
})
