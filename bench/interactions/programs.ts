// The two programs the interaction benchmark drives on one X display: the
// real window (build/obrivo through WebKitWebDriver) and Chromium showing the
// same dist/ in a window of the same size (through playwright). Both get
// real input events: WebDriver's clicks and keys, Chromium's through its
// input domain.
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { chromium, type BrowserContext, type Page } from 'playwright-core'
import { By, Key, type WebDriver } from 'selenium-webdriver'
import { CHROMIUM, CHROMIUM_ARGS } from '../../e2e/browser/browser'
import { DOC_KEY } from '../../e2e/browser/pageActions'
import { createProfile, launchApp, startUrl, type App, type Display, type Profile } from '../../e2e/host/harness'
import { INSTALL_RECORDER } from './recorder'

export interface Settled {
  ms?: number
  phases?: Record<string, number> | null
  error?: string
}

export type KeyName = 'Space' | 'ArrowRight' | 'ArrowDown' | string

export interface Program {
  name: string
  /** Runs a script in the page (its arguments as `arguments[i]`) and gives its value. */
  exec<T>(script: string, ...args: unknown[]): Promise<T>
  /** Waits in the page until the screen has settled after the armed input. */
  settle(ready: string, timeoutMs?: number): Promise<Settled>
  /** A real click in the middle of the first element that matches. */
  click(selector: string): Promise<void>
  /** Real key presses to the element that has the focus. */
  keys(...keys: KeyName[]): Promise<void>
  /** Types into a text field. */
  type(selector: string, text: string): Promise<void>
  /** Stores `doc` as the document and loads the page again, profiling its phases or not. */
  reload(doc: string, profile: boolean): Promise<void>
  close(): Promise<void>
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

export async function waitInPage(p: Program, condition: string, timeoutMs = 60_000) {
  const end = Date.now() + timeoutMs
  while (!(await p.exec<boolean>(`return !!(${condition})`))) {
    if (Date.now() > end) throw new Error(`${p.name}: timed out waiting for ${condition}`)
    await sleep(100)
  }
}

/** Signs in as `who` unless the stored session already is that user's; ends on the projects screen. */
export async function signIn(p: Program, who: { username: string; password: string }) {
  await waitInPage(p, `document.querySelector('#auth-username, .sidebar')`)
  if (await p.exec<boolean>(`return !!document.querySelector('.sidebar')`)) return
  await p.type('#auth-username', who.username)
  await p.type('#auth-password', who.password)
  await p.click('button[type="submit"]')
  await waitInPage(p, `document.querySelector('.sidebar')`)
}

export async function openWebKit(display: Display): Promise<Program> {
  const profile: Profile = createProfile()
  let app: App
  try {
    app = await launchApp({ display, profile })
  } catch (e) {
    profile.remove()
    throw e
  }
  const driver: WebDriver = app.driver
  await driver.manage().setTimeouts({ script: 120_000 })
  const KEYS: Record<string, string> = {
    Backspace: Key.BACK_SPACE,
    Space: Key.SPACE,
    ArrowRight: Key.ARROW_RIGHT,
    ArrowDown: Key.ARROW_DOWN,
  }
  const program: Program = {
    name: 'obrivo',
    exec: (script, ...args) => driver.executeScript(script, ...args),
    settle: (ready, timeoutMs = 30_000) =>
      driver.executeAsyncScript(
        'const done = arguments[arguments.length - 1]; window.__bench.settle(arguments[0], arguments[1]).then(done)',
        ready,
        timeoutMs,
      ),
    click: async (selector) => driver.findElement(By.css(selector)).click(),
    keys: async (...keys) => {
      await driver
        .actions()
        .sendKeys(...keys.map((k) => KEYS[k] ?? k))
        .perform()
    },
    type: async (selector, text) => driver.findElement(By.css(selector)).sendKeys(text),
    async reload(doc, profiled) {
      await driver.get(startUrl)
      await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', DOC_KEY, doc)
      await driver.executeScript('location.hash = arguments[0]', profiled ? '#profile' : '')
      // WebDriver's own reload waits for the new page; a reload from a script cut the script's answer off.
      await driver.navigate().refresh()
      await waitInPage(program, `document.readyState === 'complete'`)
      await driver.executeScript(INSTALL_RECORDER)
    },
    async close() {
      await app.quit()
      profile.remove()
    },
  }
  return program
}

export async function openChromium(display: Display, baseUrl: string): Promise<Program> {
  const dir = mkdtempSync(join(tmpdir(), 'obrivo-bench-chromium-'))
  let context: BrowserContext
  try {
    context = await chromium.launchPersistentContext(dir, {
      executablePath: CHROMIUM,
      headless: false,
      args: CHROMIUM_ARGS.filter((a) => a !== '--headless'),
      env: { ...process.env, DISPLAY: display.name },
      viewport: { width: 1280, height: 800 },
      colorScheme: 'light',
    })
  } catch (e) {
    rmSync(dir, { recursive: true, force: true })
    throw e
  }
  const page: Page = context.pages()[0] ?? (await context.newPage())
  const program: Program = {
    name: 'Chromium',
    exec: (script, ...args) =>
      page.evaluate(([s, a]) => new Function(s as string)(...(a as unknown[])), [script, args] as const),
    settle: (ready, timeoutMs = 30_000) =>
      page.evaluate(
        ([r, t]) =>
          (window as unknown as { __bench: { settle(r: string, t: number): Promise<Settled> } }).__bench.settle(r, t),
        [ready, timeoutMs] as const,
      ),
    click: (selector) => page.locator(selector).first().click(),
    keys: async (...keys) => {
      for (const k of keys) await page.keyboard.press(k)
    },
    type: (selector, text) => page.locator(selector).first().fill(text),
    async reload(doc, profiled) {
      await page.goto(baseUrl)
      await page.evaluate(([key, text]) => localStorage.setItem(key, text), [DOC_KEY, doc] as const)
      await page.goto(`${baseUrl}/${profiled ? '#profile' : ''}`)
      await page.reload()
      await page.waitForLoadState('load')
      await page.evaluate(INSTALL_RECORDER)
    },
    async close() {
      await context.close()
      rmSync(dir, { recursive: true, force: true })
    },
  }
  return program
}
