// Every write the page saw succeed must be in storage on the next start,
// however the window was closed right after it.
import { describe, expect, it } from 'vitest'
import type { WebDriver } from 'selenium-webdriver'
import { launchApp, useTestEnvironment } from './harness'
import { networkProcess, programProcesses, throttle } from './processes'

const env = useTestEnvironment()
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

interface Burst {
  // Writes that returned, each one acknowledged to the page.
  written: number
  // The name of the error of the first write refused, if one was.
  refused: string | null
}

// Writes for about `ms` milliseconds, or until a write is refused, yielding to
// the event loop between small batches as the data service does.
async function writeBurst(driver: WebDriver, round: number, ms: number): Promise<Burst> {
  return driver.executeAsyncScript<Burst>(
    `const [round, ms, done] = arguments;
     const end = performance.now() + ms;
     let n = 0;
     const doc = [];
     (async () => {
       try {
         while (performance.now() < end) {
           for (let k = 0; k < 5; k++) {
             const next = n + 1;
             localStorage.setItem('e2e:burst:' + round + ':' + next, JSON.stringify({ n: next, pad: 'x'.repeat(200) }));
             localStorage.setItem('e2e:burst:' + round + ':last', String(next));
             // The data service writes its whole document on every change.
             doc.push({ n: next, name: 'Cliente ' + next, email: 'c' + next + '@example.com', pad: 'y'.repeat(300) });
             localStorage.setItem('e2e:burst:' + round + ':doc', JSON.stringify(doc));
             n = next;
           }
           await new Promise((r) => setTimeout(r, 0));
         }
         done({ written: n, refused: null });
       } catch (e) {
         done({ written: n, refused: e.name });
       }
     })();`,
    round,
    ms,
  )
}

async function storedBurst(driver: WebDriver, round: number): Promise<{ last: number; inDocument: number; missing: number }> {
  return driver.executeScript(
    `const round = arguments[0];
     const last = Number(localStorage.getItem('e2e:burst:' + round + ':last'));
     let missing = 0;
     for (let i = 1; i <= last; i++) if (localStorage.getItem('e2e:burst:' + round + ':' + i) === null) missing++;
     const doc = JSON.parse(localStorage.getItem('e2e:burst:' + round + ':doc') ?? '[]');
     return { last, inDocument: doc.length, missing };`,
    round,
  )
}

describe('closing the window right after a burst of writes', () => {
  it('keeps every acknowledged write, round after round', async () => {
    const rounds = 4
    const written: number[] = []
    let app = await launchApp({ ...env })
    try {
      for (let round = 1; round <= rounds; round++) {
        written[round] = (await writeBurst(app.driver, round, 800)).written
        const closing = Date.now()
        expect(await app.close()).toBe(0)
        console.log(`round ${round}: ${written[round]} writes, closed in ${Date.now() - closing} ms`)
        app = await launchApp({ ...env })
        for (let r = 1; r <= round; r++) {
          expect({ round: r, ...(await storedBurst(app.driver, r)) }).toEqual({ round: r, last: written[r], inDocument: written[r], missing: 0 })
        }
      }
    } finally {
      await app.quit()
    }
  }, 240_000)
})

describe('closing the window during a burst of writes on a busy machine', () => {
  // The engine's network process, which stores local storage, gets 20 ms of
  // every 100: it falls seconds behind the page, and the close must wait for
  // all it was given, however long that takes.
  it('stores every write the page saw succeed, and refuses those after the close began', async () => {
    const rounds = Number(process.env.CLOSE_ROUNDS ?? 2)
    for (let round = 11; round < 11 + rounds; round++) {
      const app = await launchApp({ ...env })
      let burst: Burst
      try {
        if (round === 11) await app.driver.executeScript('localStorage.clear()')
        const network = networkProcess(env.profile.dataHome)
        expect(network).toHaveLength(1)
        const letRun = throttle(network, 20, 100)
        try {
          const writing = writeBurst(app.driver, round, 60_000)
          await sleep(1_000)
          const closing = Date.now()
          // As a desktop session ends it: the same close as the window's.
          for (const pid of programProcesses(env.profile.dataHome).program) process.kill(pid, 'SIGTERM')
          burst = await writing
          expect(burst.refused).toBe('InvalidStateError')
          expect(await app.exited(120_000)).toBe(0)
          console.log(`round ${round}: ${burst.written} writes before the close; ended ${Date.now() - closing} ms after it`)
        } finally {
          letRun()
        }
      } finally {
        await app.quit()
      }
      const again = await launchApp({ ...env })
      try {
        expect(await storedBurst(again.driver, round)).toEqual({
          last: burst.written,
          inDocument: burst.written,
          missing: 0,
        })
      } finally {
        await again.quit()
      }
    }
  }, 600_000)
})

describe('closing the window while the web engine hangs', () => {
  it('gives the engine up once it has used no processor time for a while, and ends', async () => {
    const app = await launchApp({ ...env })
    const { program, engine } = programProcesses(env.profile.dataHome)
    try {
      // Stopped: it answers nothing and uses no processor time.
      for (const { pid } of engine) process.kill(pid, 'SIGSTOP')
      for (const pid of program) process.kill(pid, 'SIGTERM')
      expect(await app.exited(60_000)).toBe(0)
      expect(app.output()).toContain('the web engine hangs')
    } finally {
      for (const { pid } of engine) {
        try {
          process.kill(pid, 'SIGKILL')
        } catch {
          // ended with the program
        }
      }
      await app.quit()
    }
  }, 90_000)
})
