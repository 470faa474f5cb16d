// Starts the real executable under a virtual display and drives it through
// WebKitWebDriver. Each test run uses throw-away data and cache folders, so the
// user's own data is never touched.
//
//   const display = await startDisplay()
//   const profile = createProfile()
//   const app = await launchApp({ display, profile })   // a fresh window
//   await app.driver.executeScript(...)
//   await app.close()            // closes the window; resolves its exit status
//   const again = await launchApp({ display, profile })  // same data folder
import { spawn, type ChildProcess } from 'node:child_process'
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { freePort } from '../freePort'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { Builder, By, until, type WebDriver } from 'selenium-webdriver'
import { afterAll, beforeAll } from 'vitest'

export const root = resolve(import.meta.dirname, '../..')
export const executable = join(root, 'build/obrivo')
export const startUrl = 'obrivo://localhost/index.html'
export const screen = { width: 1920, height: 1080 }

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

async function waitFor<T>(what: string, probe: () => Promise<T | undefined> | T | undefined, timeoutMs = 20_000) {
  const end = Date.now() + timeoutMs
  for (;;) {
    const value = await probe()
    if (value !== undefined) return value
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`)
    await sleep(100)
  }
}

// Whatever the tests leave running (a timed-out test, say) ends with the test process.
const running = new Set<ChildProcess>()
process.once('exit', () => {
  for (const child of running) child.kill('SIGKILL')
})
function track(child: ChildProcess): ChildProcess {
  running.add(child)
  child.once('exit', () => running.delete(child))
  return child
}

function stopProcess(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve()
  return new Promise((done) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000)
    child.once('exit', () => {
      clearTimeout(timer)
      done()
    })
    child.kill('SIGTERM')
  })
}

export interface Display {
  name: string
  stop(): Promise<void>
}

// A virtual screen of 1920 x 1080 at 24 bits (Xvfb's default is smaller than the window).
export async function startDisplay(): Promise<Display> {
  const args = ['-displayfd', '3', '-screen', '0', `${screen.width}x${screen.height}x24`, '-nolisten', 'tcp']
  // setpriv: the server dies with this process even when it is killed.
  const xvfb = track(spawn('setpriv', ['--pdeathsig', 'KILL', '--', 'Xvfb', ...args], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  }))
  let number = ''
  xvfb.stdio[3]!.on('data', (chunk: Buffer) => (number += chunk.toString()))
  const name = await waitFor('Xvfb', () => (number.includes('\n') ? `:${number.trim()}` : undefined))
  return { name, stop: () => stopProcess(xvfb) }
}

export interface Profile {
  dir: string
  dataHome: string
  cacheHome: string
  remove(): void
}

// Throw-away XDG data and cache folders; pass the same profile to launchApp
// again to restart the program on the data it kept.
export function createProfile(): Profile {
  const dir = mkdtempSync(join(tmpdir(), 'obrivo-e2e-'))
  return {
    dir,
    dataHome: join(dir, 'data'),
    cacheHome: join(dir, 'cache'),
    remove: () => rmSync(dir, { recursive: true, force: true }),
  }
}

export interface App {
  driver: WebDriver
  // What the program wrote so far (standard output and error; GLib writes its
  // debug lines to standard output).
  output(): string
  // Closes the window as a user would and resolves the process's exit status.
  close(): Promise<number>
  // The process's exit status, once it has ended however it ended (waiting
  // up to timeoutMs, 20 s unless told).
  exited(timeoutMs?: number): Promise<number>
  // Ends the session; kills the program if it still runs.
  quit(): Promise<void>
}

export interface LaunchOptions {
  display: Display
  profile: Profile
  env?: Record<string, string>
  // Another build of the program, such as the installed /usr/bin/obrivo.
  binary?: string
}

let launches = 0

// Starts WebKitWebDriver and a session on the real executable (started with
// --automation), waiting until the page has loaded.
export async function launchApp({ display, profile, env = {}, binary = executable }: LaunchOptions): Promise<App> {
  const port = await freePort()
  const statusFile = join(profile.dir, `exit-status-${++launches}`)
  const logFile = join(profile.dir, `output-${launches}.log`)
  const pidFile = join(profile.dir, `pid-${launches}`)
  // The driver starts this wrapper, which starts a recorder of the program's
  // exit status, which starts the program. The driver ends the wrapper when
  // the window has closed, while the program may still be storing: the
  // recorder and the program outlive the wrapper, so that the close goes to
  // its end and its status is recorded. A program left running is ended by
  // `quit`, or at the latest with its display.
  const wrapper = join(profile.dir, 'obrivo-wrapper.sh')
  const recorder = join(profile.dir, 'obrivo-recorder.sh')
  writeFileSync(
    wrapper,
    '#!/bin/sh\nexec setpriv --pdeathsig KILL -- sh -c \'"$0" "$@" & wait\' "$OBRIVO_E2E_RECORDER" "$@"\n',
  )
  writeFileSync(
    recorder,
    [
      '#!/bin/sh',
      '"$OBRIVO_E2E_BINARY" "$@" >>"$OBRIVO_E2E_LOG" 2>&1 &',
      'echo $! > "$OBRIVO_E2E_PID"',
      'wait $!',
      'echo $? > "$OBRIVO_E2E_STATUS"',
      '',
    ].join('\n'),
  )
  chmodSync(wrapper, 0o755)
  chmodSync(recorder, 0o755)
  const webdriver = track(spawn('setpriv', ['--pdeathsig', 'KILL', '--', 'WebKitWebDriver', `--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'],
    env: {
      ...process.env,
      ...env,
      DISPLAY: display.name,
      XDG_DATA_HOME: profile.dataHome,
      XDG_CACHE_HOME: profile.cacheHome,
      OBRIVO_E2E_BINARY: binary,
      OBRIVO_E2E_RECORDER: recorder,
      OBRIVO_E2E_PID: pidFile,
      OBRIVO_E2E_STATUS: statusFile,
      OBRIVO_E2E_LOG: logFile,
    },
  }))
  const server = `http://127.0.0.1:${port}`
  await waitFor('WebKitWebDriver', async () => {
    try {
      return (await fetch(`${server}/status`)).ok ? true : undefined
    } catch {
      return undefined
    }
  })
  let driver: WebDriver
  try {
    driver = await new Builder()
      .usingServer(server)
      .withCapabilities({
        browserName: 'Obrivo',
        'webkitgtk:browserOptions': { binary: wrapper, args: ['--automation'] },
      })
      .build()
    await driver.get(startUrl)
    await waitFor('the page', async () =>
      (await driver.executeScript('return document.readyState')) === 'complete' ? true : undefined,
    )
  } catch (e) {
    await stopProcess(webdriver)
    throw e
  }

  const readOutput = () => (existsSync(logFile) ? readFileSync(logFile, 'utf8') : '')
  const exitStatus = (timeoutMs?: number) =>
    waitFor(
      'the program to exit',
      () => (existsSync(statusFile) ? Number(readFileSync(statusFile, 'utf8')) : undefined),
      timeoutMs,
    )

  // Ends the session, and the program unless it has ended (its status is
  // recorded once it is gone).
  const endSession = async () => {
    await driver.quit().catch(() => undefined)
    await stopProcess(webdriver)
    if (existsSync(statusFile) || !existsSync(pidFile)) return
    // Never 0 or less: that would signal this process's own group.
    const pid = Number(readFileSync(pidFile, 'utf8'))
    if (!Number.isInteger(pid) || pid <= 1) return
    try {
      process.kill(pid, 'SIGKILL')
    } catch {
      // ended meanwhile
    }
    await exitStatus(10_000).catch(() => undefined)
  }

  return {
    driver,
    output: readOutput,
    exited: (timeoutMs) => exitStatus(timeoutMs),
    async close() {
      const start = Date.now()
      await driver.close()
      // A close waits while the engine is still storing (up to a minute when
      // it stays busy), so the wait here is longer than the program's own.
      // A slow or missing exit is told with what the program printed.
      const said = () => readOutput().trim().split('\n').slice(-20).join('\n')
      let status: number
      try {
        status = await exitStatus(70_000)
      } catch (e) {
        throw new Error(`${(e as Error).message}; the program printed:\n${said()}`, { cause: e })
      } finally {
        await endSession()
      }
      const took = Date.now() - start
      if (took > 5_000) console.warn(`the program took ${took} ms to exit after its window closed; it printed:\n${said()}`)
      return status
    },
    quit: endSession,
  }
}

export interface InvokeResult {
  ok: boolean
  value?: unknown
  isError?: boolean
  message?: string
}

// Calls window.__OBRIVO__.invoke from the page and reports how it settled.
export async function invoke(driver: WebDriver, command: string, args?: unknown): Promise<InvokeResult> {
  return driver.executeAsyncScript<InvokeResult>(
    `const [command, args, done] = arguments;
     const call = args === null ? window.__OBRIVO__.invoke(command) : window.__OBRIVO__.invoke(command, args);
     call.then((value) => done({ ok: true, value }),
               (e) => done({ ok: false, isError: e instanceof Error, message: String(e && e.message) }));`,
    command,
    args === undefined ? null : args,
  )
}

export interface TestEnvironment {
  display: Display
  profile: Profile
}

// One virtual display and one throw-away profile for the tests of a file,
// started before its first test and removed after its last.
export function useTestEnvironment(): TestEnvironment {
  const env = {} as TestEnvironment
  beforeAll(async () => {
    env.display = await startDisplay()
    env.profile = createProfile()
  })
  afterAll(async () => {
    await env.display?.stop()
    env.profile?.remove()
  })
  return env
}

// Signs in through the window's login form (the seeded administrator unless
// told otherwise) and waits for the side bar. Sign-in hashes the password
// with many rounds: allow for it.
export async function signInWindow(driver: WebDriver, username = 'admin', password = 'kiwiq') {
  const user = await driver.wait(until.elementLocated(By.id('auth-username')), 20_000)
  await user.sendKeys(username)
  await driver.findElement(By.id('auth-password')).sendKeys(password)
  await driver.findElement(By.css('button[type="submit"]')).click()
  await driver.wait(until.elementLocated(By.css('.sidebar')), 45_000)
}

// Opens a project's Kanban board from the projects list: the card of the
// project named, else the first card.
export async function openBoard(driver: WebDriver, projectName?: string) {
  const card = await driver.wait(
    until.elementLocated(
      projectName
        ? By.xpath(`//*[contains(@class,'project-card')][.//*[normalize-space(text())='${projectName}']]`)
        : By.css('.project-card'),
    ),
    30_000,
  )
  await card.click()
  const kanban = await driver.wait(
    until.elementLocated(By.xpath("//*[contains(@class,'view-switch')]//*[normalize-space(text())='Kanban']")),
    30_000,
  )
  await kanban.click()
  await driver.wait(until.elementLocated(By.css('.kanban-card')), 30_000)
}
