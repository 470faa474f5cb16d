// kill -9 of every process of the program while the page writes: shared by
// the torn-document test and the benchmark of how recent a lost write can be.
import { readdirSync, readFileSync } from 'node:fs'
import type { WebDriver } from 'selenium-webdriver'
import { executable, type App } from './harness'

const KEY = 'e2e:killed'

export interface StoredWrites {
  round: number
  writes: { i: number; at: number }[]
}

// The program on this profile's data and the engine processes it started.
function processTree(dataHome: string): number[] {
  const pids: number[] = []
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue
    try {
      if (readFileSync(`/proc/${name}/cmdline`, 'utf8').split('\0')[0] !== executable) continue
      if (!readFileSync(`/proc/${name}/environ`, 'utf8').split('\0').includes(`XDG_DATA_HOME=${dataHome}`)) continue
      pids.push(Number(name))
    } catch {
      // ended meanwhile
    }
  }
  const children = (pid: number) =>
    readdirSync('/proc').filter((n) => {
      try {
        const stat = readFileSync(`/proc/${n}/stat`, 'utf8')
        return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === pid
      } catch {
        return false
      }
    })
  return pids.flatMap((pid) => [pid, ...children(pid).map(Number)])
}

/**
 * Starts the page writing without end: each write stores the whole document
 * (as the data service does) with the time it was made; the page sees it
 * succeed when setItem returns.
 */
export async function startWriting(driver: WebDriver, round: number): Promise<void> {
  await driver.executeScript(
    `const [key, round] = arguments;
     const doc = { round, writes: [] };
     (async () => {
       for (let i = 1; ; i++) {
         doc.writes.push({ i, at: Date.now(), pad: 'z'.repeat(100) });
         localStorage.setItem(key, JSON.stringify(doc));
         await new Promise((r) => setTimeout(r, 2));
       }
     })();`,
    KEY,
    round,
  )
}

/** Kills the program and its engine processes at once; gives the time of the kill and how many there were. */
export async function killProgram(app: App, dataHome: string): Promise<{ killedAt: number; processes: number }> {
  const pids = processTree(dataHome)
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
