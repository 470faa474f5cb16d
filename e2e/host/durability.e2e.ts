// Every write the page saw succeed must be in storage on the next start,
// however the window was closed right after it.
import { describe, expect, it } from 'vitest'
import type { WebDriver } from 'selenium-webdriver'
import { launchApp, useTestEnvironment } from './harness'

const env = useTestEnvironment()

// Writes for about `ms` milliseconds, yielding to the event loop between small
// batches as the data service does, and resolves the number of writes that
// returned (each one acknowledged to the page).
async function writeBurst(driver: WebDriver, round: number, ms: number): Promise<number> {
  return driver.executeAsyncScript<number>(
    `const [round, ms, done] = arguments;
     const end = performance.now() + ms;
     let n = 0;
     const doc = [];
     (async () => {
       while (performance.now() < end) {
         for (let k = 0; k < 5; k++) {
           n += 1;
           localStorage.setItem('e2e:burst:' + round + ':' + n, JSON.stringify({ n, pad: 'x'.repeat(200) }));
           localStorage.setItem('e2e:burst:' + round + ':last', String(n));
           // The data service writes its whole document on every change.
           doc.push({ n, name: 'Cliente ' + n, email: 'c' + n + '@example.com', pad: 'y'.repeat(300) });
           localStorage.setItem('e2e:burst:' + round + ':doc', JSON.stringify(doc));
         }
         await new Promise((r) => setTimeout(r, 0));
       }
       done(n);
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
        written[round] = await writeBurst(app.driver, round, 800)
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
