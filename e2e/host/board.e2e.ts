// A card moved on the Kanban board of the real window, by the mouse through
// WebDriver's pointer actions, keeps its new column and place after the
// program is closed and started again.
import { describe, expect, it } from 'vitest'
import { By, until, type WebDriver } from 'selenium-webdriver'
import { DOC_KEY } from '../../service/document'
import { launchApp, openBoard, useTestEnvironment } from './harness'

// Signing in hashes the password with many PBKDF2 rounds.
const SIGN_IN_TIMEOUT = 45_000
const PROJECT = 'Reforma da sede'
const TITLES = ['Projeto', 'Licença', 'Orçamento']

const env = useTestEnvironment()

async function signIn(driver: WebDriver) {
  const user = await driver.wait(until.elementLocated(By.id('auth-username')), 15_000)
  await user.sendKeys('admin')
  await driver.findElement(By.id('auth-password')).sendKeys('kiwiq')
  await driver.findElement(By.css('button[type="submit"]')).click()
  await driver.wait(until.elementLocated(By.css('.sidebar')), SIGN_IN_TIMEOUT)
}

/** Adds a project of three "A fazer" steps to the stored document of the signed-in administrator. */
async function seedProject(driver: WebDriver) {
  await driver.executeScript(
    `const [key, name, titles] = arguments
     // Nothing is stored before the first change: the service then seeds its administrator itself.
     const doc = JSON.parse(localStorage.getItem(key)) ?? { users: [], clients: [], templates: [], projects: [] }
     const projectId = crypto.randomUUID()
     doc.projects.push({
       id: projectId, name, description: null, nota_fiscal: null, client_id: null, template_id: null,
       created_at: new Date().toISOString(),
       steps: titles.map((title, position) => ({
         id: crypto.randomUUID(), project_id: projectId, title, description: null, weight: 1,
         status: 'todo', position, start_date: null, end_date: null,
       })),
     })
     localStorage.setItem(key, JSON.stringify(doc))`,
    DOC_KEY,
    PROJECT,
    TITLES,
  )
  await driver.navigate().refresh()
  await driver.wait(until.elementLocated(By.css('.sidebar')), 20_000)
}

/** The stored steps by position, as "title:status". */
async function storedOrder(driver: WebDriver): Promise<string[]> {
  return driver.executeScript<string[]>(
    `const doc = JSON.parse(localStorage.getItem(arguments[0]))
     return [...doc.projects[0].steps].sort((a, b) => a.position - b.position).map((s) => s.title + ':' + s.status)`,
    DOC_KEY,
  )
}

async function waitForOrder(driver: WebDriver, expected: string[]) {
  let last: string[] = []
  await driver
    .wait(async () => {
      last = await storedOrder(driver)
      return JSON.stringify(last) === JSON.stringify(expected)
    }, 10_000)
    .catch(() => undefined)
  return last
}

const columnTitles = (driver: WebDriver, status: string) =>
  driver.executeScript<string[]>(
    `return [...document.querySelectorAll('.column-body[data-status="' + arguments[0] + '"] .card-title')].map((e) => e.textContent.trim())`,
    status,
  )

describe('Kanban board in the real window', () => {
  it('a card dragged by the mouse to "Concluída" is stored there with the new order and stays after a restart', async () => {
    const expected = ['Licença:todo', 'Orçamento:todo', 'Projeto:done']
    let app = await launchApp({ ...env })
    try {
      await signIn(app.driver)
      await seedProject(app.driver)
      await openBoard(app.driver)

      const card = await app.driver.findElement(By.css('.kanban-card'))
      const done = await app.driver.findElement(By.css('.column-body[data-status="done"]'))
      const rect = await done.getRect()
      await app.driver
        .actions({ async: true })
        .move({ origin: card })
        .press()
        .move({ origin: card, x: 6, y: 6, duration: 100 })
        .move({ origin: done, x: 0, y: Math.floor(rect.height / 2) - 20, duration: 400 })
        .pause(300)
        .move({ origin: done, x: 0, y: Math.floor(rect.height / 2) - 19, duration: 50 })
        .release()
        .perform()

      expect(await waitForOrder(app.driver, expected)).toEqual(expected)
      expect(await columnTitles(app.driver, 'done')).toEqual(['Projeto'])
    } finally {
      expect(await app.close()).toBe(0)
    }

    app = await launchApp({ ...env })
    try {
      await app.driver.wait(until.elementLocated(By.css('.sidebar')), 20_000)
      expect(await storedOrder(app.driver)).toEqual(expected)
      await openBoard(app.driver)
      expect(await columnTitles(app.driver, 'todo')).toEqual(['Licença', 'Orçamento'])
      expect(await columnTitles(app.driver, 'done')).toEqual(['Projeto'])
    } finally {
      expect(await app.close()).toBe(0)
    }
  })
})
