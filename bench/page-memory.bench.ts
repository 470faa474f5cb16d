// The page's JavaScript heap in headless Chromium with the workspace open on
// documents of 100, 1 000 and 10 000 steps (projects of 100 steps each), after
// the sign-in's reads and again after writes, and the page's own time for one
// write (from reading the stored document to storing the new one). Prints
// figures; asserts nothing.
import os from 'node:os'
import { fileURLToPath } from 'node:url'
import { afterAll, beforeAll, it } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession } from '../e2e/browser/browser'
import { startPreview, type PreviewServer } from '../e2e/browser/server'
import { ADMIN, chooseView, PROJECT_NAME } from '../e2e/browser/projectFixture'
import { documentOf } from './largeDocument'
import { DOC_KEY, seedDocument, signIn } from '../e2e/browser/pageActions'

const SIZES = [100, 1_000, 10_000]
const WRITES = 7

let server: PreviewServer

// BENCH_PAGE_ROOT: another checkout whose dist/ to measure (to compare builds).
beforeAll(async () => {
  server = await startPreview(process.env.BENCH_PAGE_ROOT ?? fileURLToPath(new URL('..', import.meta.url)))
}, 120_000)
afterAll(() => server?.stop())

interface Write {
  /** From the read of the stored document to the call that stores the new text: the page's own work. */
  own: number
  /** The storage's own write of the new text. */
  store: number
}

/** Times, in the page, each write of the stored document. */
function timeWrites(key: string) {
  const w = window as unknown as { __writes: Write[] }
  w.__writes = []
  let readAt = 0
  const { getItem, setItem } = Storage.prototype
  Storage.prototype.getItem = function (k: string) {
    const v = getItem.call(this, k)
    if (k === key) readAt = performance.now()
    return v
  }
  Storage.prototype.setItem = function (k: string, v: string) {
    const t = performance.now()
    setItem.call(this, k, v)
    if (k === key && readAt > 0) w.__writes.push({ own: t - readAt, store: performance.now() - t })
  }
}

async function heapMiB(page: Page): Promise<number> {
  const cdp = await page.context().newCDPSession(page)
  await cdp.send('HeapProfiler.enable')
  for (let i = 0; i < 3; i++) await cdp.send('HeapProfiler.collectGarbage')
  const { usedSize } = (await cdp.send('Runtime.getHeapUsage')) as { usedSize: number }
  await cdp.detach()
  return usedSize / 2 ** 20
}

/** A card of "A fazer" moved down one place through the keyboard path: one write of the new order. */
async function moveCard(page: Page): Promise<void> {
  const before = await page.evaluate(() => (window as unknown as { __writes: Write[] }).__writes.length)
  await page.locator('.column-body[data-status="todo"] .kanban-card').first().focus()
  await page.keyboard.press('Space')
  await page.keyboard.press('ArrowDown')
  await page.keyboard.press('Space')
  await page.waitForFunction((n) => (window as unknown as { __writes: Write[] }).__writes.length > n, before)
  await page.waitForTimeout(150) // the answer arrives
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]

it('prints the page heap and the time of one write at 100, 1 000 and 10 000 steps', async () => {
  const rows: string[] = []
  const load = os.loadavg()[0]
  for (const steps of SIZES) {
    const doc = await documentOf(steps)
    const session = await openSession({ width: 1280, height: 800 })
    try {
      const { page } = session
      // Stored before the page's first script runs, so the page never sees it written.
      await seedDocument(page, doc)
      await page.addInitScript(timeWrites, DOC_KEY)
      await page.goto(server.url)
      await signIn(page, ADMIN.username, ADMIN.password)
      await page.locator('.project-card', { hasText: PROJECT_NAME }).click()
      await chooseView(page, 'Kanban')
      await page.locator('.kanban-card').first().waitFor()
      const afterReads = await heapMiB(page)
      for (let i = 0; i < WRITES; i++) await moveCard(page)
      const afterWrites = await heapMiB(page)
      const writes = await page.evaluate(() => (window as unknown as { __writes: Write[] }).__writes)
      const own = writes.map((x) => x.own)
      const store = writes.map((x) => x.store)
      const chars = await page.evaluate((key) => localStorage.getItem(key)?.length ?? 0, DOC_KEY)
      rows.push(
        `${steps.toLocaleString('en-US').padStart(7)} steps | ${(chars / 1e6).toFixed(2).padStart(5)} M chars | ` +
          `heap after sign-in ${afterReads.toFixed(1).padStart(6)} MiB | after ${WRITES} writes ${afterWrites
            .toFixed(1)
            .padStart(6)} MiB | one write: page ${median(own).toFixed(1).padStart(5)} ms ` +
          `(${Math.min(...own).toFixed(1)}–${Math.max(...own).toFixed(1)}), storage ${median(store)
            .toFixed(1)
            .padStart(5)} ms (${Math.min(...store).toFixed(1)}–${Math.max(...store).toFixed(1)})`,
      )
    } finally {
      await session.close()
    }
  }
  console.log(
    [
      '',
      'Page in Chromium, workspace open on the board of a 100-step project (JS heap after garbage collection; median of ' +
        `${WRITES} writes, min–max):`,
      ...rows,
      `load average ${load.toFixed(2)} → ${os.loadavg()[0].toFixed(2)} on ${os.cpus().length} cores`,
      '',
    ].join('\n'),
  )
}, 900_000)
