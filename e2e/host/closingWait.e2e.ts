// A change shows on screen before the data service has stored it (a picked
// status, say). Closing the window right after a burst of such changes must
// store them all; a close that cannot wait for them says so at the next start.
import { describe, expect, it } from 'vitest'
import { By, until, type WebDriver } from 'selenium-webdriver'
import { LOCK_NAME } from '../../service/crossPage'
import { DOC_KEY } from '../../service/document'
import { UNCONFIRMED_CLOSE_DETAIL } from '../../ui/shell/hostClose'
import { launchApp, signInWindow, useTestEnvironment, type App } from './harness'

const env = useTestEnvironment()
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

const PROJECT = 'Mudança do escritório'
const STEPS = 50

/** Signs in, stores a project of STEPS "A fazer" steps and reloads the page. */
async function seedProject(driver: WebDriver) {
  await signInWindow(driver)
  await driver.executeScript(
    `const [key, name, count] = arguments
     // Nothing is stored before the first change: the service then seeds its administrator itself.
     const doc = JSON.parse(localStorage.getItem(key)) ?? { users: [], clients: [], templates: [], projects: [] }
     const projectId = crypto.randomUUID()
     doc.projects.push({
       id: projectId, name, description: null, nota_fiscal: null, client_id: null, template_id: null,
       created_at: new Date().toISOString(),
       steps: Array.from({ length: count }, (_, position) => ({
         id: crypto.randomUUID(), project_id: projectId, title: 'Etapa ' + (position + 1), description: null,
         weight: 1, status: 'todo', position, start_date: null, end_date: null,
       })),
     })
     localStorage.setItem(key, JSON.stringify(doc))`,
    DOC_KEY,
    PROJECT,
    STEPS,
  )
  await driver.navigate().refresh()
}

/** Signs in unless the stored session was restored, then opens the project's step list. */
async function openProject(driver: WebDriver) {
  const first = await driver.wait(until.elementLocated(By.css('.sidebar, #auth-username')), 30_000)
  if ((await first.getAttribute('id')) === 'auth-username') await signInWindow(driver)
  const card = await driver.wait(
    until.elementLocated(By.xpath(`//*[contains(@class,'project-card')][contains(., '${PROJECT}')]`)),
    30_000,
  )
  await card.click()
  await driver.wait(until.elementLocated(By.css('.project-detail .step-item')), 30_000)
}

/**
 * Gives every step of the open project `status` through the projects store,
 * as picking it in each step's status menu does, without waiting for any
 * answer; resolves how many steps show it (at once, before any is stored).
 */
function statusBurst(driver: WebDriver, status: string): Promise<number> {
  return driver.executeScript<number>(
    `const status = arguments[0]
     const projects = document.querySelector('#app').__vue_app__.config.globalProperties.$pinia._s.get('projects')
     for (const step of projects.current.steps) projects.updateStep(step.id, { status }).catch(() => {})
     return projects.current.steps.filter((step) => step.status === status).length`,
    status,
  )
}

/** How many steps of the project are stored with `status`. */
async function storedWith(driver: WebDriver, status: string): Promise<number> {
  const text = await driver.executeScript<string>('return localStorage.getItem(arguments[0])', DOC_KEY)
  const project = JSON.parse(text).projects.find((p: { name: string }) => p.name === PROJECT)
  return project.steps.filter((s: { status: string }) => s.status === status).length
}

const noticeShown = (driver: WebDriver) =>
  driver.executeScript<boolean>(
    `return [...document.querySelectorAll('.p-toast-detail')].some((e) => e.textContent.includes(arguments[0]))`,
    UNCONFIRMED_CLOSE_DETAIL,
  )

describe('closing the window right after a burst of changes shown at once', () => {
  it('stores every one of them, round after round', async () => {
    const rounds = Number(process.env.CLOSE_BURST_ROUNDS ?? 3)
    const kept: number[] = []
    let app: App = await launchApp({ ...env })
    try {
      await seedProject(app.driver)
      for (let round = 1; round <= rounds; round++) {
        // All of them "Concluída" would move the project off the running list.
        const status = round % 2 ? 'doing' : 'todo'
        await openProject(app.driver)
        expect(await statusBurst(app.driver, status)).toBe(STEPS)
        await sleep(50)
        expect(await app.close()).toBe(0)
        app = await launchApp({ ...env })
        kept.push(await storedWith(app.driver, status))
        expect(await noticeShown(app.driver)).toBe(false)
      }
    } finally {
      await app.quit()
    }
    console.log(`steps stored after each burst-then-close round: ${kept.join(', ')}`)
    expect(kept).toEqual(Array(rounds).fill(STEPS))
  }, 300_000)
})

describe('a close that cannot wait for the changes on screen', () => {
  it('ends after its bound, and the next start says once that changes may not have been saved', async () => {
    let app: App = await launchApp({ ...env })
    try {
      await openProject(app.driver)
      // Another holder of the lock every save is made under: the change waits for it past the close.
      await app.driver.executeScript(`navigator.locks.request(arguments[0], () => new Promise(() => {}))`, LOCK_NAME)
      await statusBurst(app.driver, 'done')
      expect(await app.close()).toBe(0)
      expect(app.output()).toContain('did not confirm')

      app = await launchApp({ ...env })
      await app.driver.wait(async () => noticeShown(app.driver), 20_000)
      expect(await app.close()).toBe(0)

      app = await launchApp({ ...env })
      await app.driver.wait(until.elementLocated(By.css('.sidebar, #auth-username')), 30_000)
      expect(await noticeShown(app.driver)).toBe(false)
    } finally {
      await app.quit()
    }
  }, 180_000)
})
