// The model-based test of the data service (service/modelRun.ts) over the
// team server, through service/remote.ts: the same random sequences the local
// service runs, each on a freshly emptied database, every answer and failure
// checked against the same model, and the stored data (read with the
// server's export) checked after every step and unchanged by every failure.
//
// SERVER_MODEL_RUNS sets the number of sequences (default 15).
import fc from 'fast-check'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { modelStep, runSequence, type ModelTarget } from '../../service/modelRun'
import { createRemoteService } from '../../service/remote'
import { ADMIN_PASSWORD, failure, memoryStorage } from '../../service/testSupport'
import type { DataService } from '../../service/types'
import { exportDocument, freshDatabase, resetDatabase } from './database'
import { startServer, type RunningServer } from './serverProcess'

const RUNS = Number(process.env.SERVER_MODEL_RUNS) || 15

let db: string
let server: RunningServer

beforeAll(async () => {
  db = freshDatabase('obrivo_model')
  server = await startServer({ databaseUrl: db, adminPassword: ADMIN_PASSWORD })
})

afterAll(async () => {
  await server?.stop()
})

function serverTarget(): ModelTarget {
  // Failed sign-ins are throttled per user name and per address, in the
  // server's memory, and every call here comes from 127.0.0.1: past a few
  // failures the server would refuse even a right password, which the model
  // (like the local service) does not know. The server is restarted on the
  // same port before that can happen; the data and the sessions stay in the
  // database. The throttle has tests of its own (throttle.test.ts).
  let wrongSignIns = 0
  async function restartWhenNear() {
    if (wrongSignIns < 4) return
    const port = server.port
    await server.stop()
    server = await startServer({ databaseUrl: db, adminPassword: ADMIN_PASSWORD, port })
    wrongSignIns = 0
  }

  return {
    async fresh() {
      await resetDatabase(db, ADMIN_PASSWORD)
      const svc = createRemoteService({ baseUrl: server.baseUrl, storage: memoryStorage() })
      const login = svc.login
      svc.login = async (credentials) => {
        await restartWhenNear()
        try {
          return await login(credentials)
        } catch (e) {
          wrongSignIns++
          throw e
        }
      }
      const { token } = await svc.login({ username: 'admin', password: ADMIN_PASSWORD })
      svc.saveToken(token)
      return svc
    },
    stored: async () => exportDocument(db),
    // The server ends a user's sessions when an administrator changes its
    // role (the local service's token goes on working, with the new role):
    // the old token is refused from then on, and the user signs in again.
    async tokenAfterRoleChange(svc: DataService, user, token) {
      const current = svc.loadToken()
      svc.saveToken(token)
      expect(await failure(svc.me()), `${user.username}'s session after a role change`).toBe('Não autenticado')
      svc.saveToken(current)
      return (await svc.login({ username: user.username, password: user.password })).token
    },
  }
}

describe('random sequences of operations over the server', () => {
  it(
    'agree with the model, and failures change nothing stored',
    async () => {
      const target = serverTarget()
      await fc.assert(
        fc.asyncProperty(fc.array(modelStep, { minLength: 20, maxLength: 50 }), (steps) => runSequence(target, steps)),
        { numRuns: RUNS },
      )
    },
    Math.max(120_000, RUNS * 30_000),
  )
})
