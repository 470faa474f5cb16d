// kill -9 of all the program's processes while the page writes: what is stored
// after the next start is a whole document of that round, never a torn one.
// How recent a lost write can be is a figure of `make bench`
// (bench/killed-writes.bench.ts).
import { describe, expect, it } from 'vitest'
import { launchApp, useTestEnvironment } from './harness'
import { killProgram, startWriting, storedWrites } from './killing'

const env = useTestEnvironment()
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

// Long enough after the writing starts that the engine has written local
// storage out more than once (its timer runs about every half second), so a
// round where nothing is stored fails instead of passing unchecked.
const ROUNDS_MS = [2_000, 2_900, 3_800]

describe('kill -9 of every process while the page writes', () => {
  it.each(ROUNDS_MS.map((ms, round) => [ms, round]))(
    'after %i ms of writes leaves a whole document of the round',
    async (afterMs, round) => {
      const app = await launchApp({ ...env })
      await startWriting(app.driver, round)
      await sleep(afterMs)
      const { processes } = await killProgram(app, env.profile.dataHome)
      expect(processes).toBeGreaterThanOrEqual(3)

      const again = await launchApp({ ...env })
      try {
        const { text, doc } = await storedWrites(again.driver)
        expect(text).not.toBeNull()
        expect(doc!.round).toBe(round)
        expect(doc!.writes.length).toBeGreaterThan(0)
        doc!.writes.forEach((w, k) => expect(w.i).toBe(k + 1))
      } finally {
        await again.quit()
      }
    },
    120_000,
  )
})
