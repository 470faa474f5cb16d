// Eight callers run random step operations at once on two shared projects of
// one server (concurrentRun.ts). Afterwards an order of whole operations must
// exist, consistent with when each was sent and answered, in which every
// answer (results and failures alike) is what the local service's rules give,
// and whose final state is the stored data: no lost write, no mix of two
// operations, no position handed out twice by concurrent additions.
//
// CONCURRENCY_SEED repeats a run; CONCURRENCY_OPS sets the calls per caller.
import { afterAll, beforeAll, it } from 'vitest'
import { createRemoteService, type RemoteDataService } from '../../service/remote'
import { memoryStorage } from '../../service/testSupport'
import { runConcurrent } from './concurrentRun'
import { exportDocument, resetDatabase } from './database'
import { testEnv } from './env'

const CALLERS = 8
const OPS_EACH = Number(process.env.CONCURRENCY_OPS) || 30

let callers: RemoteDataService[]
let projects: string[]

beforeAll(async () => {
  await resetDatabase(testEnv.databaseUrl(), testEnv.adminPassword())
  callers = []
  for (let c = 0; c < CALLERS; c++) {
    const svc = createRemoteService({ baseUrl: testEnv.server(), storage: memoryStorage() })
    svc.saveToken((await svc.login({ username: 'admin', password: testEnv.adminPassword() })).token)
    callers.push(svc)
  }
  projects = []
  for (const name of ['Alfa', 'Beta']) {
    const steps = Array.from({ length: 5 }, (_, i) => ({ title: `${name} ${i}`, weight: (i % 5) + 1 }))
    projects.push((await callers[0].createProject({ name, steps })).id)
  }
})

afterAll(async () => {
  for (const svc of callers ?? []) await svc.logout().catch(() => {})
})

it(`${CALLERS} callers at once: the stored data is the model replayed in an order the answers allow`, async () => {
  const seed = Number(process.env.CONCURRENCY_SEED) || Date.now() % 1_000_000
  await runConcurrent(callers, async () => exportDocument(testEnv.databaseUrl()), projects, OPS_EACH, seed)
})
