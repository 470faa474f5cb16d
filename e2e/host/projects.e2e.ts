// A step's status and title changed in the real window are in local storage
// after a restart of the program.
import { describe, expect, it } from 'vitest'
import { By, Key, until, type WebDriver } from 'selenium-webdriver'
import { DOC_KEY } from '../../service/document'
import { launchApp, signInWindow, useTestEnvironment } from './harness'
import { SITE, workspaceDocument } from '../browser/workspaceDocument'

const env = useTestEnvironment()

async function storedStep(driver: WebDriver, id: string) {
  const text = await driver.executeScript<string>('return localStorage.getItem(arguments[0])', DOC_KEY)
  return JSON.parse(text).projects.flatMap((p: { steps: { id: string }[] }) => p.steps).find((s: { id: string }) => s.id === id)
}

describe('step edits in the real window', () => {
  it('a status and a title changed in an open project are stored across a restart', async () => {
    const doc = (await workspaceDocument()) as { projects: { name: string; steps: { id: string; title: string }[] }[] }
    const step = doc.projects.find((p) => p.name === SITE)!.steps.find((s) => s.title === 'Mapa do site e conteúdo')!

    let app = await launchApp({ ...env })
    try {
      const { driver } = app
      await driver.wait(until.elementLocated(By.id('auth-username')), 20_000)
      await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', DOC_KEY, JSON.stringify(doc))
      await driver.navigate().refresh()
      await signInWindow(driver)
      const card = await driver.wait(until.elementLocated(By.xpath(`//*[contains(@class,"project-card")][contains(., "${SITE}")]`)), 15_000)
      await card.click()
      await driver.wait(until.elementLocated(By.css('.project-detail .step-item')), 15_000)

      const title = await driver.findElement(By.css('.step-item input[aria-label="Título da etapa"]'))
      expect(await title.getAttribute('value')).toBe('Mapa do site e conteúdo')
      await title.clear()
      await title.sendKeys('Mapa do site revisado', Key.ENTER)
      await driver.wait(async () => (await storedStep(driver, step.id)).title === 'Mapa do site revisado', 10_000)

      await driver.findElement(By.css('.step-item .status-select')).click()
      const done = await driver.wait(until.elementLocated(By.css('li[role="option"][aria-label="Concluída"]')), 10_000)
      await done.click()
      await driver.wait(async () => (await storedStep(driver, step.id)).status === 'done', 10_000)
    } finally {
      expect(await app.close()).toBe(0)
    }

    app = await launchApp({ ...env })
    try {
      await app.driver.wait(until.elementLocated(By.css('.sidebar')), 20_000)
      expect(await storedStep(app.driver, step.id)).toMatchObject({ title: 'Mapa do site revisado', status: 'done' })
    } finally {
      expect(await app.close()).toBe(0)
    }
  })
})
