// How recent a write the page saw succeed can be and still be lost when every
// process of the program gets kill -9 (the engine commits local storage to
// disk in transactions it keeps open for half a second), at light use, under a
// burst of writes, and under a burst on a busy machine (the engine's network
// process given 20 ms of every 100). Needs build/obrivo; prints figures,
// asserts nothing. BENCH_KILL_ROUNDS=n sets the rounds per case (20).
import { it } from 'vitest'
import { launchApp, useTestEnvironment } from '../e2e/host/harness'
import { killProgram, LOADS, startWriting, storedWrites, type Load } from '../e2e/host/killing'
import { networkProcess, throttle } from '../e2e/host/processes'

const env = useTestEnvironment()
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))
const KILL_AFTER_MS = [300, 800, 1300, 2100, 3400]
const ROUNDS = Number(process.env.BENCH_KILL_ROUNDS ?? 20)

let rounds = 0
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]

const CASES: { load: Load; busy: boolean }[] = [
  { load: 'light', busy: false },
  { load: 'burst', busy: false },
  { load: 'burst', busy: true },
]

it.each(CASES)(
  'kill -9 at $load load (busy machine: $busy): age of the newest stored write',
  async ({ load, busy }) => {
    const ages: number[] = []
    let losing = 0
    let empty = 0
    for (let k = 0; k < ROUNDS; k++) {
      // Numbered across the cases: a round that stores nothing finds an earlier one's document.
      const round = ++rounds
      const afterMs = KILL_AFTER_MS[k % KILL_AFTER_MS.length]
      const app = await launchApp({ ...env })
      const letRun = busy ? throttle(networkProcess(env.profile.dataHome), 20, 100) : () => {}
      await startWriting(app.driver, round, load)
      await sleep(afterMs)
      const { killedAt } = await killProgram(app, env.profile.dataHome)
      letRun()
      const again = await launchApp({ ...env })
      try {
        const { doc } = await storedWrites(again.driver)
        // Nothing of this round stored: everything since it began was lost.
        const age = doc && doc.round === round ? killedAt - doc.writes[doc.writes.length - 1].at : afterMs
        if (!(doc && doc.round === round)) empty++
        ages.push(age)
        // A write was due after the newest one stored, before the kill.
        if (age > LOADS[load].everyMs) losing++
      } finally {
        await again.quit()
      }
    }
    console.log(
      `kill -9 at ${load} load (a write every ${LOADS[load].everyMs} ms)${busy ? ' on a busy machine' : ''}, ` +
        `${ROUNDS} rounds, killed 0.3-3.4 s after ` +
        `the writing began: writes lost in ${losing} rounds (nothing of the round stored in ${empty}); ` +
        `the newest stored write was made ${median(ages)} ms before the kill (median), ${Math.max(...ages)} ms at most ` +
        `[${ages.join(' ')}]`,
    )
  },
)
