// kill -9 of all the program's processes while the page writes: what is stored
// stays whole, and how long before the kill a write the page saw succeed can
// still be lost is printed (the engine writes local storage out on a timer).
import { readdirSync, readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { executable, launchApp, useTestEnvironment } from './harness'

const env = useTestEnvironment()
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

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

describe('kill -9 of every process while the page writes', () => {
  it('leaves a whole document; prints how recent a lost write can be', async () => {
    const windows: number[] = []
    const notes: string[] = []
    for (const [round, afterMs] of [300, 800, 1300, 2100, 3400].entries()) {
      const app = await launchApp({ ...env })
      // Each write stores the whole document (as the data service does) with
      // the time it was made; the page sees it succeed when setItem returns.
      await app.driver.executeScript(
        `const round = arguments[0];
         const doc = { round, writes: [] };
         (async () => {
           for (let i = 1; ; i++) {
             doc.writes.push({ i, at: Date.now(), pad: 'z'.repeat(100) });
             localStorage.setItem('e2e:killed', JSON.stringify(doc));
             await new Promise((r) => setTimeout(r, 2));
           }
         })();`,
        round,
      )
      await sleep(afterMs)
      const pids = processTree(env.profile.dataHome)
      expect(pids.length).toBeGreaterThanOrEqual(3)
      const killedAt = Date.now()
      for (const pid of pids) process.kill(pid, 'SIGKILL')
      await app.quit()

      const again = await launchApp({ ...env })
      try {
        const text = await again.driver.executeScript<string | null>("return localStorage.getItem('e2e:killed')")
        const doc = JSON.parse(text ?? 'null') as { round: number; writes: { i: number; at: number }[] } | null
        if (doc && doc.round === round) {
          doc.writes.forEach((w, k) => expect(w.i).toBe(k + 1))
          const gap = killedAt - doc.writes[doc.writes.length - 1].at
          windows.push(gap)
          notes.push(`${gap} ms`)
        } else {
          // Nothing of this round was stored: everything since it began was lost.
          windows.push(afterMs)
          notes.push(`nothing of the ${afterMs} ms stored`)
        }
      } finally {
        await again.quit()
      }
    }
    console.log(`kill -9: the last stored write was made ${notes.join(', ')} before the kill (max ${Math.max(...windows)} ms)`)
  }, 300_000)
})
