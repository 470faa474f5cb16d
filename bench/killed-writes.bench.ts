// How recent a write the page saw succeed can be and still be lost when every
// process of the program gets kill -9 (the engine writes local storage out on
// a timer). Needs build/obrivo; prints figures, asserts nothing.
import { it } from 'vitest'
import { launchApp, useTestEnvironment } from '../e2e/host/harness'
import { killProgram, startWriting, storedWrites } from '../e2e/host/killing'

const env = useTestEnvironment()
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))
const KILL_AFTER_MS = [300, 800, 1300, 2100, 3400]

it('kill -9: age of the newest stored write', async () => {
  const windows: number[] = []
  const notes: string[] = []
  for (const [round, afterMs] of KILL_AFTER_MS.entries()) {
    const app = await launchApp({ ...env })
    await startWriting(app.driver, round)
    await sleep(afterMs)
    const { killedAt } = await killProgram(app, env.profile.dataHome)
    const again = await launchApp({ ...env })
    try {
      const { doc } = await storedWrites(again.driver)
      if (doc && doc.round === round) {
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
  console.log(
    `kill -9: the last stored write was made ${notes.join(', ')} before the kill (max ${Math.max(...windows)} ms)`,
  )
})
