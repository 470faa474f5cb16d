// Time of a refused sign-in at the default hash cost: an unknown user name
// beside a known one with a wrong password. The two should be alike, so the
// time does not tell which names have an account.
import { it } from 'vitest'
import { createDataService } from '../service/index'
import type { StorageLike } from '../service/types'

const RUNS = 7

function memoryStorage(): StorageLike {
  const data = new Map<string, string>()
  return {
    getItem: (k) => data.get(k) ?? null,
    setItem: (k, v) => void data.set(k, v),
    removeItem: (k) => void data.delete(k),
  }
}

async function refusalMs(service: ReturnType<typeof createDataService>, username: string): Promise<number> {
  const t = performance.now()
  await service.login({ username, password: 'senha-errada' }).catch(() => {})
  return performance.now() - t
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]

it('refused sign-in: unknown name beside known name', async () => {
  const service = createDataService({ storage: memoryStorage(), latencyMs: 0, adminPassword: 'kiwiq' })
  await service.me().catch(() => {}) // the seeded administrator's hash, made once per page
  // Interleaved, so a change in the machine's load falls on both alike.
  const knownTimes: number[] = []
  const unknownTimes: number[] = []
  for (let i = 0; i < RUNS; i++) {
    knownTimes.push(await refusalMs(service, 'admin'))
    unknownTimes.push(await refusalMs(service, 'ninguem'))
  }
  const known = median(knownTimes)
  const unknown = median(unknownTimes)
  console.log(
    `refused sign-in, median of ${RUNS} (600 000 iterations): known name ${known.toFixed(0)} ms, ` +
      `unknown name ${unknown.toFixed(0)} ms, ratio ${(unknown / known).toFixed(2)}`,
  )
})
