// @vitest-environment node
// Random sequences of every operation against a small model of the document
// (service/modelPlan.ts). After each step: a failure left the stored text
// byte-identical; the stored text parses and agrees with the model (ids,
// stored order, titles, positions, statuses, weights, links, roles); no answer
// carries a password; and a fresh service reading the same storage answers
// exactly as the running one, which keeps the document between operations.
//
// `make test` runs a bounded number of sequences; MODEL_RUNS sets another
// (`make fuzz` runs 10 000).
import fc from 'fast-check'
import { describe, expect, it } from 'vitest'
import { createDataService } from './index'
import { action, plan, type Model, type MUser } from './modelPlan'
import {
  ADMIN_PASSWORD,
  DOC,
  FAST_HASH,
  makeService,
  makeUser,
  memoryStorage,
  OPERATION_NAMES,
  signInAdmin,
  type MemoryStorage,
} from './testSupport'
import type { DataService } from './types'

const RUNS = Number(process.env.MODEL_RUNS) || 120
const COMMON_PASSWORD = 'senha-longa-1'
const PASSWORDS = [ADMIN_PASSWORD, COMMON_PASSWORD, 'outra-senha-9']
const step = fc.record({ action, asCommon: fc.nat(5).map((n) => n === 0) })

function checkStored(text: string, m: Model) {
  const doc = JSON.parse(text)
  expect(Object.keys(doc)).toEqual(['users', 'clients', 'templates', 'projects'])
  expect(doc.users.map((u: any) => [u.id, u.role])).toEqual(m.users.map((u) => [u.id, u.role]))
  expect(doc.clients.map((c: any) => [c.id, c.name])).toEqual(m.clients.map((c) => [c.id, c.name]))
  expect(
    doc.projects.map((p: any) => [
      p.id,
      p.client_id,
      p.steps.map((s: any) => [s.id, s.project_id === p.id, s.title, s.position, s.status, s.weight]),
    ]),
  ).toEqual(
    m.projects.map((p) => [
      p.id,
      p.client_id,
      p.steps.map((s) => [s.id, true, s.title, s.position, s.status, s.weight]),
    ]),
  )
  expect(
    doc.templates.map((t: any) => [
      t.id,
      t.steps.map((s: any) => [s.id, s.template_id === t.id, s.title, s.position, s.weight]),
    ]),
  ).toEqual(m.templates.map((t) => [t.id, t.steps.map((s) => [s.id, true, s.title, s.position, s.weight])]))
  expect(text).not.toContain('"password"')
}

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

describe('random sequences of operations', () => {
  it('cover every operation of the service', () => {
    const kinds = new Set(fc.sample(action, { numRuns: 3000, seed: 1 }).map((a) => a.kind))
    expect([...kinds].sort()).toEqual(OPERATION_NAMES)
  })

  it(
    'agree with the model, a fresh read of storage answers alike, and failures change nothing',
    async () => {
      await fc.assert(
        fc.asyncProperty(fc.array(step, { minLength: 20, maxLength: 50 }), async (steps) => {
          const { service, storage } = makeService()
          const adminToken = await signInAdmin(service)
          const common = await makeUser(service, { username: 'comum', password: COMMON_PASSWORD })
          // Stored order: the seeded administrator, then the common user.
          const [admin, user] = (await service.listUsers()).map((u) => ({
            id: u.id,
            username: u.username,
            role: u.role,
          }))
          const m: Model = {
            projects: [],
            templates: [],
            clients: [],
            users: [
              { ...admin, password: ADMIN_PASSWORD },
              { ...user, password: COMMON_PASSWORD },
            ],
          }
          const tokens = new Map([
            [admin.id, adminToken],
            [user.id, common.token],
          ])
          for (const { action: a, asCommon } of steps) {
            const caller: MUser = m.users[asCommon ? 1 : 0]
            service.saveToken(tokens.get(caller.id)!)
            const before = storage.data.get(DOC)!
            const { call, outcome } = plan(m, a, caller, service)
            let result: unknown
            let error: Error | null = null
            try {
              result = await call()
            } catch (e) {
              error = e as Error
            }
            const shown = JSON.stringify(result ?? null) + (error?.message ?? '')
            expect(shown).not.toMatch(/password/)
            for (const p of PASSWORDS) expect(shown).not.toContain(p)
            if ('expect' in outcome) {
              expect(error?.message, a.kind).toBe(outcome.expect)
              expect(storage.data.get(DOC)).toBe(before)
            } else {
              expect(error, a.kind).toBeNull()
              outcome.ok(structuredClone(result))
            }
            checkStored(storage.data.get(DOC)!, m)

            // Read as an administrator (one of the two callers always is one).
            const reader = m.users.slice(0, 2).find((u) => u.role === 'admin')!
            service.saveToken(tokens.get(reader.id)!)
            expect(await answers(freshReader(storage), m), a.kind).toEqual(await answers(service, m))
          }
        }),
        { numRuns: RUNS },
      )
    },
    Math.max(60_000, RUNS * 1_000),
  )
})
