// One random sequence of operations (service/modelPlan.ts) run against an
// implementation of the data service: the local one over its document, or the
// team server through service/remote.ts. After each step: the answer or the
// failure is the model's; a failure left the stored data as it was; the
// stored data agrees with the model (ids, stored order, titles, positions,
// statuses, weights, links, roles); no answer carries a password.
import fc from 'fast-check'
import { expect } from 'vitest'
import { action, plan, type Model, type MUser } from './modelPlan'
import { ADMIN_PASSWORD, makeUser } from './testSupport'
import type { DataService } from './types'

export const COMMON_PASSWORD = 'senha-longa-1'
const PASSWORDS = [ADMIN_PASSWORD, COMMON_PASSWORD, 'outra-senha-9']

export const modelStep = fc.record({ action, asCommon: fc.nat(5).map((n) => n === 0) })
export type ModelStep = typeof modelStep extends fc.Arbitrary<infer S> ? S : never

/** What the sequence runs against. */
export interface ModelTarget {
  /** A fresh data set holding only the seeded administrator, signed in on the service it gives. */
  fresh(): Promise<DataService>
  /** The stored data as the desktop's document text (users, clients, templates, projects). */
  stored(): Promise<string>
  /**
   * The token `user` calls with after an administrator changed its role. The
   * local service keeps its tokens working (the guards read the stored role);
   * the server ends the user's sessions, so that user signs in again.
   */
  tokenAfterRoleChange(svc: DataService, user: MUser, token: string): Promise<string>
  /** Further checks after each step, with an administrator's token stored. */
  afterStep?(svc: DataService, m: Model, kind: string): Promise<void>
}

export function checkStored(text: string, m: Model) {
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

export async function runSequence(target: ModelTarget, steps: ModelStep[]): Promise<void> {
  const service = await target.fresh()
  const adminToken = service.loadToken()!
  const common = await makeUser(service, { username: 'comum', password: COMMON_PASSWORD })
  // Stored order: the seeded administrator, then the common user.
  const [admin, user] = (await service.listUsers()).map((u) => ({ id: u.id, username: u.username, role: u.role }))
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
  let stored = await target.stored()
  for (const { action: a, asCommon } of steps) {
    const caller: MUser = m.users[asCommon ? 1 : 0]
    service.saveToken(tokens.get(caller.id)!)
    const roles = new Map(m.users.map((u) => [u.id, u.role]))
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
    const after = await target.stored()
    if ('expect' in outcome) {
      expect(error?.message, a.kind).toBe(outcome.expect)
      expect(after, `${a.kind} failed and changed the stored data`).toBe(stored)
    } else {
      expect(error, a.kind).toBeNull()
      outcome.ok(structuredClone(result))
    }
    checkStored(after, m)
    stored = after

    for (const u of m.users) {
      const token = tokens.get(u.id)
      if (token && roles.get(u.id) !== u.role) tokens.set(u.id, await target.tokenAfterRoleChange(service, u, token))
    }
    // Read as an administrator (one of the two callers always is one).
    const reader = m.users.slice(0, 2).find((u) => u.role === 'admin')!
    service.saveToken(tokens.get(reader.id)!)
    await target.afterStep?.(service, m, a.kind)
  }
}
