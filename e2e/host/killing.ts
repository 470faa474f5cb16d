// kill -9 of every process of the program while the page writes: shared by
// the torn-document test and the benchmark of how recent a lost write can be.
import type { WebDriver } from 'selenium-webdriver'
import type { App } from './harness'
import { programProcesses } from './processes'

const KEY = 'e2e:killed'

export interface StoredWrites {
  round: number
  writes: { i: number; at: number }[]
}

/**
 * How the page writes: a burst (a write every 2 ms, each adding to a growing
 * document), or light use (a write every 200 ms of a document of about 20 kB,
 * someone working through the screens).
 */
export const LOADS = {
  burst: { everyMs: 2, documentPad: 0 },
  light: { everyMs: 200, documentPad: 20_000 },
} as const
export type Load = keyof typeof LOADS

/**
 * Starts the page writing without end: each write stores the whole document
 * (as the data service does) with the time it was made; the page sees it
 * succeed when setItem returns.
 */
export async function startWriting(driver: WebDriver, round: number, load: Load = 'burst'): Promise<void> {
  await driver.executeScript(
    `const [key, round, everyMs, documentPad] = arguments;
     const doc = { round, writes: [], pad: 'd'.repeat(documentPad) };
     (async () => {
       for (let i = 1; ; i++) {
         doc.writes.push({ i, at: Date.now(), pad: 'z'.repeat(100) });
         localStorage.setItem(key, JSON.stringify(doc));
         await new Promise((r) => setTimeout(r, everyMs));
       }
     })();`,
    KEY,
    round,
    LOADS[load].everyMs,
    LOADS[load].documentPad,
  )
}

/** Kills the program and its engine processes at once; gives the time of the kill and how many there were. */
export async function killProgram(app: App, dataHome: string): Promise<{ killedAt: number; processes: number }> {
  const { program, engine } = programProcesses(dataHome)
  const pids = [...program, ...engine.map((p) => p.pid)]
  const killedAt = Date.now()
  for (const pid of pids) process.kill(pid, 'SIGKILL')
  await app.quit()
  return { killedAt, processes: pids.length }
}

/** What the page of a new start finds stored: the text, and the document when it parses. */
export async function storedWrites(driver: WebDriver): Promise<{ text: string | null; doc: StoredWrites | null }> {
  const text = await driver.executeScript<string | null>('return localStorage.getItem(arguments[0])', KEY)
  return { text, doc: JSON.parse(text ?? 'null') as StoredWrites | null }
}
