// @vitest-environment node
// Random sequences of every operation against a small model of the document
// (service/modelPlan.ts, run by service/modelRun.ts) over the local service.
// Besides the model's checks: a failure left the stored text byte-identical,
// and a fresh service reading the same storage answers exactly as the running
// one, which keeps the document between operations. The team server runs the
// same sequences (e2e/server/model.test.ts).
//
// `make test` runs a bounded number of sequences; MODEL_RUNS sets another
// (`make fuzz` runs 10 000).
import fc from 'fast-check'
import { describe, expect, it } from 'vitest'
import { createDataService } from './index'
import { action, type Model } from './modelPlan'
import { modelStep, runSequence, type ModelTarget } from './modelRun'
import {
  ADMIN_PASSWORD,
  DOC,
  FAST_HASH,
  makeService,
  memoryStorage,
  OPERATION_NAMES,
  signInAdmin,
  type MemoryStorage,
} from './testSupport'
import type { DataService } from './types'

const RUNS = Number(process.env.MODEL_RUNS) || 120

const settle = (p: Promise<unknown>) =>
  p.then(
    (ok) => ({ ok }),
    (e: Error) => ({ error: e.message }),
  )

/** Everything the caller can read, one answer per reading operation and record. */
async function answers(svc: DataService, m: Model) {
  return {
    me: await settle(svc.me()),
    projects: await settle(svc.listProjects()),
    completed: await settle(svc.listCompletedProjects()),
    templates: await settle(svc.listTemplates()),
    clients: await settle(svc.listClients()),
    users: await settle(svc.listUsers()),
    each: await Promise.all([
      ...m.projects.map((p) => settle(svc.getProject(p.id))),
      ...m.templates.map((t) => settle(svc.getTemplate(t.id))),
    ]),
  }
}

/** A second page opened now: a new service over a copy of the stored data. */
function freshReader(storage: MemoryStorage): DataService {
  return createDataService({
    storage: memoryStorage(Object.fromEntries(storage.data)),
    adminPassword: ADMIN_PASSWORD,
    latencyMs: 0,
    hashIterations: FAST_HASH,
  })
}

function localTarget(): ModelTarget {
  let storage: MemoryStorage
  return {
    async fresh() {
      const fx = makeService()
      storage = fx.storage
      await signInAdmin(fx.service)
      return fx.service
    },
    stored: async () => storage.data.get(DOC)!,
    // The guards read the stored role: the same token goes on working.
    tokenAfterRoleChange: async (_svc, _user, token) => token,
    async afterStep(svc, m, kind) {
      expect(await answers(freshReader(storage), m), kind).toEqual(await answers(svc, m))
    },
  }
}

describe('random sequences of operations', () => {
  it('cover every operation of the service', () => {
    const kinds = new Set(fc.sample(action, { numRuns: 3000, seed: 1 }).map((a) => a.kind))
    expect([...kinds].sort()).toEqual(OPERATION_NAMES)
  })

  it(
    'agree with the model, a fresh read of storage answers alike, and failures change nothing',
    async () => {
      const target = localTarget()
      await fc.assert(
        fc.asyncProperty(fc.array(modelStep, { minLength: 20, maxLength: 50 }), (steps) => runSequence(target, steps)),
        { numRuns: RUNS },
      )
    },
    Math.max(60_000, RUNS * 1_000),
  )
})
