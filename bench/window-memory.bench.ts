// The real program's memory with documents of 100, 1 000 and 10 000 steps:
// the process tree's PSS with the workspace open on a 100-step project's
// board, after the sign-in's reads and after writes (cards moved through the
// keyboard path), per process, with the processor time each process spends
// per write. Needs build/obrivo; prints figures, asserts nothing.
import { readFileSync, readdirSync, readlinkSync } from 'node:fs'
import os from 'node:os'
import { afterAll, beforeAll, it } from 'vitest'
import { By, Key, until, type WebDriver } from 'selenium-webdriver'
import {
  createProfile,
  executable,
  launchApp,
  openBoard,
  signInWindow,
  startDisplay,
  type Display,
} from '../e2e/host/harness'
import { ADMIN, PROJECT_NAME } from '../e2e/browser/projectFixture'
import { DOC_KEY } from '../e2e/browser/pageActions'
import { documentOf } from './largeDocument'
import { treeMemory } from './host/memory.mjs'

const SIZES = [100, 1_000, 10_000]
const WRITES = 7
const SETTLE_MS = 5_000

let display: Display
beforeAll(async () => {
  display = await startDisplay()
})
afterAll(() => display?.stop())

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

/** The program started for the profile whose data lives under `dataHome`. */
function programPid(dataHome: string): number {
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue
    try {
      if (readlinkSync(`/proc/${name}/exe`) !== executable) continue
      if (readFileSync(`/proc/${name}/environ`, 'utf8').split('\0').includes(`XDG_DATA_HOME=${dataHome}`))
        return Number(name)
    } catch {} // gone, or not ours to read
  }
  throw new Error('the program is not running')
}

/** Processor time of every thread of a process so far, in ms. */
function cpuMs(pid: number): number {
  let ns = 0
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    try {
      ns += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0])
    } catch {} // the thread ended
  }
  return ns / 1e6
}

interface Snapshot {
  total: number
  byKind: Map<string, number>
  cpu: Map<string, number>
}

function snapshot(pid: number): Snapshot {
  const m = treeMemory(pid)
  const byKind = new Map<string, number>()
  const cpu = new Map<string, number>()
  for (const p of m.processes) {
    byKind.set(p.kind, (byKind.get(p.kind) ?? 0) + p.pss / 1024)
    try {
      cpu.set(p.kind, (cpu.get(p.kind) ?? 0) + cpuMs(p.pid))
    } catch {}
  }
  return { total: m.pss / 1024, byKind, cpu }
}

/** Counts the page's writes of the stored document. */
async function countWrites(driver: WebDriver): Promise<void> {
  await driver.executeScript(
    `const key = arguments[0]
     const { setItem } = Storage.prototype
     window.__writes = 0
     Storage.prototype.setItem = function (k, v) { setItem.call(this, k, v); if (k === key) window.__writes++ }`,
    DOC_KEY,
  )
}

/** A card of "A fazer" moved down one place through the keyboard path: one write of the new order. */
async function moveCard(driver: WebDriver): Promise<void> {
  const before = await driver.executeScript<number>('return window.__writes')
  await driver.executeScript(`document.querySelector('.column-body[data-status="todo"] .kanban-card').focus()`)
  await driver.actions().sendKeys(Key.SPACE, Key.ARROW_DOWN, Key.SPACE).perform()
  await driver.wait(async () => (await driver.executeScript<number>('return window.__writes')) > before, 30_000)
  await sleep(300) // the answer arrives and the board settles
}

const mib = (x: number) => x.toFixed(1).padStart(6)
const split = (s: Snapshot) => [...s.byKind].map(([k, v]) => `${k} ${v.toFixed(1)}`).join(', ')

it('prints the program tree memory and the work per write at 100, 1 000 and 10 000 steps', async () => {
  const rows: string[] = []
  const load = os.loadavg()[0]
  for (const steps of SIZES) {
    const doc = await documentOf(steps)
    const profile = createProfile()
    const app = await launchApp({ display, profile })
    try {
      const { driver } = app
      await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', DOC_KEY, JSON.stringify(doc))
      const before = await driver.findElement(By.css('body'))
      await driver.navigate().refresh()
      await driver.wait(until.stalenessOf(before), 30_000)
      await signInWindow(driver, ADMIN.username, ADMIN.password)
      await openBoard(driver, PROJECT_NAME)
      await countWrites(driver)
      const pid = programPid(profile.dataHome)
      await sleep(SETTLE_MS)
      const afterReads = snapshot(pid)
      for (let i = 0; i < WRITES; i++) await moveCard(driver)
      const writesDone = snapshot(pid)
      await sleep(SETTLE_MS)
      const afterWrites = snapshot(pid)
      const perWrite = [...writesDone.cpu]
        .map(([k, v]) => `${k} ${((v - (afterReads.cpu.get(k) ?? 0)) / WRITES).toFixed(1)}`)
        .join(', ')
      rows.push(
        `${steps.toLocaleString('en-US').padStart(7)} steps | after sign-in ${mib(afterReads.total)} MiB (${split(afterReads)})`,
        `${''.padStart(13)} | after ${WRITES} writes ${mib(afterWrites.total)} MiB (${split(afterWrites)})`,
        `${''.padStart(13)} | processor time per write, ms: ${perWrite}`,
      )
    } finally {
      await app.quit()
      profile.remove()
    }
  }
  console.log(
    [
      '',
      `Real program (build/obrivo under WebKitWebDriver), PSS of its process tree with the board of a 100-step project open, ${SETTLE_MS / 1000} s after:`,
      ...rows,
      `load average ${load.toFixed(2)} → ${os.loadavg()[0].toFixed(2)} on ${os.cpus().length} cores`,
      '',
    ].join('\n'),
  )
}, 900_000)
