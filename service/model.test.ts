// @vitest-environment node
// Random sequences of operations against a small model of the document. After
// each step: a failure left the stored text byte-identical, the stored text
// parses and agrees with the model (ids, stored order, positions, statuses,
// weights, links), counts in answers agree, and no answer carries a password.
import fc from 'fast-check'
import { describe, expect, it } from 'vitest'
import type { DataService, StepStatus } from './types'
import { DOC, makeService, makeUser, signInAdmin } from './test-support'

interface MStep { id: string; position: number; status: StepStatus; weight: number }
interface MProject { id: string; client_id: string | null; steps: MStep[] }
interface MTemplateStep { id: string; position: number; weight: number }
interface Model {
  projects: MProject[]
  templates: { id: string; steps: MTemplateStep[] }[]
  clients: string[]
  users: { id: string; username: string }[]
}

const PASSWORDS = ['kiwiq', 'senha-longa-1', 'outra-senha-9']
const status = fc.constantFrom<StepStatus>('todo', 'doing', 'done')
const pick = fc.nat(20)
const draft = fc.record({ blank: fc.boolean(), weight: fc.option(fc.integer({ min: -2, max: 8 }), { nil: undefined }) })

const action = fc.oneof(
  { weight: 3, arbitrary: fc.record({ kind: fc.constant('createProject' as const), blankName: fc.boolean(), client: fc.option(pick, { nil: undefined }), drafts: fc.array(draft, { maxLength: 5 }) }) },
  { weight: 2, arbitrary: fc.record({ kind: fc.constant('addStep' as const), p: pick, blank: fc.boolean(), weight: fc.integer({ min: 0, max: 9 }) }) },
  { weight: 3, arbitrary: fc.record({ kind: fc.constant('updateStep' as const), s: pick, status, weight: fc.option(fc.integer({ min: 0, max: 9 }), { nil: undefined }) }) },
  fc.record({ kind: fc.constant('removeStep' as const), s: pick }),
  { weight: 2, arbitrary: fc.record({ kind: fc.constant('reorderSteps' as const), p: pick, order: fc.array(pick, { maxLength: 8 }) }) },
  fc.record({ kind: fc.constant('removeProject' as const), p: pick }),
  fc.record({ kind: fc.constant('getProject' as const), p: pick }),
  fc.record({ kind: fc.constant('listProjects' as const) }),
  { weight: 2, arbitrary: fc.record({ kind: fc.constant('createTemplate' as const), blankName: fc.boolean(), drafts: fc.array(draft, { maxLength: 5 }) }) },
  fc.record({ kind: fc.constant('addTemplateStep' as const), t: pick, blank: fc.boolean() }),
  fc.record({ kind: fc.constant('removeTemplateStep' as const), s: pick }),
  fc.record({ kind: fc.constant('reorderTemplateSteps' as const), t: pick, order: fc.array(pick, { maxLength: 8 }) }),
  fc.record({ kind: fc.constant('instantiateTemplate' as const), t: pick, blankName: fc.boolean() }),
  { weight: 2, arbitrary: fc.record({ kind: fc.constant('createClient' as const), blankName: fc.boolean() }) },
  { weight: 2, arbitrary: fc.record({ kind: fc.constant('removeClient' as const), c: pick }) },
  fc.record({ kind: fc.constant('createUser' as const), name: fc.constantFrom('ab', 'ana', 'bia', 'admin', 'Ana'), password: fc.constantFrom('curta', 'senha-longa-1') }),
  fc.record({ kind: fc.constant('removeUser' as const), u: pick }),
)
type Action = typeof action extends fc.Arbitrary<infer A> ? A : never
const step = fc.record({ action, asCommon: fc.nat(4).map((n) => n === 0) })

/** An index into a list, or past its end to name nothing. */
const at = <T,>(list: T[], i: number): T | undefined => list[i % (list.length + 2)]
const allSteps = (m: Model) => m.projects.flatMap((p) => p.steps.map((s) => ({ s, p })))
const allTemplateSteps = (m: Model) => m.templates.flatMap((t) => t.steps.map((s) => ({ s, t })))
const clampWeight = (w: number | null | undefined) => (w === undefined || w === null ? 1 : Math.min(5, Math.max(1, Math.round(w))))

function reorderModel<T extends { id: string; position: number }>(steps: T[], ids: string[]): T[] {
  const placed: T[] = []
  ids.forEach((id, i) => {
    const s = steps.find((x) => x.id === id)
    if (s && !placed.includes(s)) {
      s.position = i
      placed.push(s)
    }
  })
  const rest = steps.filter((s) => !placed.includes(s))
  rest.forEach((s, k) => (s.position = placed.length + k))
  return [...placed, ...rest]
}

const byPos = <T extends { position: number }>(list: T[]) => [...list].sort((a, b) => a.position - b.position)

type Outcome = { expect: string } | { ok: (result: any) => void }

/** Runs one action: the expected failure message, or the model change on success. */
function plan(m: Model, a: Action, common: boolean, svc: DataService): { call: () => Promise<unknown>; outcome: Outcome } {
  const adminOnly = (call: () => Promise<unknown>, outcome: Outcome) =>
    common ? { call, outcome: { expect: 'Apenas administradores' } } : { call, outcome }
  switch (a.kind) {
    case 'createProject': {
      const client = a.client === undefined ? null : at(m.clients, a.client) ?? null
      const drafts = a.drafts.map((d, i) => ({ title: d.blank ? '  ' : `s${i}`, weight: d.weight }))
      return adminOnly(() => svc.createProject({ name: a.blankName ? ' ' : 'P', client_id: client, steps: drafts }),
        a.blankName ? { expect: 'name is required' } : {
          ok: (r) => {
            const steps = drafts.flatMap((d, i) => (d.title.trim() ? [{ id: r.steps.shift().id, position: i, status: 'todo' as const, weight: clampWeight(d.weight) }] : []))
            m.projects.unshift({ id: r.id, client_id: client, steps })
          },
        })
    }
    case 'addStep': {
      const p = at(m.projects, a.p)
      return adminOnly(() => svc.addStep(p?.id ?? 'nope', { title: a.blank ? '' : 'x', weight: a.weight }),
        !p ? { expect: 'Projeto não encontrado' } : a.blank ? { expect: 'title is required' } : {
          ok: (r) => p.steps.push({ id: r.id, position: p.steps.reduce((mx, s) => Math.max(mx, s.position), -1) + 1, status: 'todo', weight: clampWeight(a.weight) }),
        })
    }
    case 'updateStep': {
      const found = at(allSteps(m), a.s)
      const patch = a.weight === undefined ? { status: a.status } : { status: a.status, weight: a.weight }
      const call = () => svc.updateStep(found?.s.id ?? 'nope', patch)
      if (common && a.weight !== undefined) return { call, outcome: { expect: 'Apenas admin pode alterar título, peso, descrição ou datas' } }
      if (!found) return { call, outcome: { expect: 'Passo não encontrado' } }
      return { call, outcome: { ok: () => {
        found.s.status = a.status
        if (a.weight !== undefined) found.s.weight = clampWeight(a.weight)
      } } }
    }
    case 'removeStep': {
      const found = at(allSteps(m), a.s)
      return adminOnly(() => svc.removeStep(found?.s.id ?? 'nope'),
        !found ? { expect: 'Passo não encontrado' } : { ok: () => found.p.steps.splice(found.p.steps.indexOf(found.s), 1) })
    }
    case 'reorderSteps': {
      const p = at(m.projects, a.p)
      const ids = a.order.map((i) => (p ? at(p.steps, i)?.id ?? `unknown-${i}` : 'x'))
      return { call: () => svc.reorderSteps(p?.id ?? 'nope', ids),
        outcome: !p ? { expect: 'Projeto não encontrado' } : { ok: () => (p.steps = reorderModel(p.steps, ids)) } }
    }
    case 'removeProject': {
      const p = at(m.projects, a.p)
      return adminOnly(() => svc.removeProject(p?.id ?? 'nope'), { ok: () => (m.projects = m.projects.filter((x) => x !== p)) })
    }
    case 'getProject': {
      const p = at(m.projects, a.p)
      return { call: () => svc.getProject(p?.id ?? 'nope'), outcome: !p ? { expect: 'Projeto não encontrado' } : {
        ok: (r) => expect(r.steps.map((s: MStep) => [s.id, s.position])).toEqual(byPos(p.steps).map((s) => [s.id, s.position])),
      } }
    }
    case 'listProjects':
      return { call: () => svc.listProjects(), outcome: { ok: (r) => {
        const running = m.projects.filter((p) => !(p.steps.length > 0 && p.steps.every((s) => s.status === 'done')))
        expect(new Set(r.map((x: { id: string }) => x.id))).toEqual(new Set(running.map((p) => p.id)))
        for (const sum of r) {
          const p = m.projects.find((x) => x.id === sum.id)!
          const done = p.steps.filter((s) => s.status === 'done')
          expect([sum.steps_count, sum.steps_done_count, sum.weight_total, sum.weight_done]).toEqual([
            p.steps.length, done.length, p.steps.reduce((t, s) => t + s.weight, 0), done.reduce((t, s) => t + s.weight, 0),
          ])
        }
      } } }
    case 'createTemplate': {
      const drafts = a.drafts.map((d, i) => ({ title: d.blank ? '\n' : `t${i}`, weight: d.weight }))
      return adminOnly(() => svc.createTemplate({ name: a.blankName ? '' : 'T', steps: drafts }),
        a.blankName ? { expect: 'name is required' } : { ok: (r) => {
          const steps = drafts.flatMap((d, i) => (d.title.trim() ? [{ id: r.steps.shift().id, position: i, weight: clampWeight(d.weight) }] : []))
          m.templates.unshift({ id: r.id, steps })
        } })
    }
    case 'addTemplateStep': {
      const t = at(m.templates, a.t)
      return adminOnly(() => svc.addTemplateStep(t?.id ?? 'nope', { title: a.blank ? ' ' : 'y' }),
        !t ? { expect: 'Template não encontrado' } : a.blank ? { expect: 'title is required' } : {
          ok: (r) => t.steps.push({ id: r.id, position: t.steps.reduce((mx, s) => Math.max(mx, s.position), -1) + 1, weight: 1 }),
        })
    }
    case 'removeTemplateStep': {
      const found = at(allTemplateSteps(m), a.s)
      return adminOnly(() => svc.removeTemplateStep(found?.s.id ?? 'nope'),
        !found ? { expect: 'Passo (template) não encontrado' } : { ok: () => found.t.steps.splice(found.t.steps.indexOf(found.s), 1) })
    }
    case 'reorderTemplateSteps': {
      const t = at(m.templates, a.t)
      const ids = a.order.map((i) => (t ? at(t.steps, i)?.id ?? `unknown-${i}` : 'x'))
      return adminOnly(() => svc.reorderTemplateSteps(t?.id ?? 'nope', ids),
        !t ? { expect: 'Template não encontrado' } : { ok: () => (t.steps = reorderModel(t.steps, ids)) })
    }
    case 'instantiateTemplate': {
      const t = at(m.templates, a.t)
      return adminOnly(() => svc.instantiateTemplate({ template_id: t?.id ?? 'nope', name: a.blankName ? ' ' : 'I' }),
        !t ? { expect: 'Template não encontrado' } : a.blankName ? { expect: 'name is required' } : { ok: (r) => {
          const steps = byPos(t.steps).map((s, k) => ({ id: r.steps[k].id, position: k, status: 'todo' as const, weight: s.weight }))
          m.projects.unshift({ id: r.id, client_id: null, steps })
        } })
    }
    case 'createClient':
      return adminOnly(() => svc.createClient({ name: a.blankName ? '' : 'C' }),
        a.blankName ? { expect: 'name is required' } : { ok: (r) => m.clients.push(r.id) })
    case 'removeClient': {
      const c = at(m.clients, a.c)
      return adminOnly(() => svc.removeClient(c ?? 'nope'), { ok: () => {
        m.clients = m.clients.filter((x) => x !== c)
        for (const p of m.projects) if (p.client_id === c) p.client_id = null
      } })
    }
    case 'createUser':
      return adminOnly(() => svc.createUser({ username: a.name, password: a.password, role: 'user' }),
        a.name.length < 3 ? { expect: 'username precisa ter ao menos 3 caracteres' }
          : a.password.length < 8 ? { expect: 'senha precisa ter ao menos 8 caracteres' }
          : m.users.some((u) => u.username === a.name) ? { expect: 'username já existe' }
          : { ok: (r) => m.users.push({ id: r.id, username: a.name }) })
    case 'removeUser': {
      // The first two users (the administrator and the common user) stay.
      const u = at(m.users.slice(2), a.u)
      return adminOnly(() => svc.removeUser(u?.id ?? 'nope'), { ok: () => (m.users = m.users.filter((x) => x !== u)) })
    }
  }
}

function checkStored(text: string, m: Model) {
  const doc = JSON.parse(text)
  expect(Object.keys(doc)).toEqual(['users', 'clients', 'templates', 'projects'])
  expect(doc.users.map((u: { id: string }) => u.id)).toEqual(m.users.map((u) => u.id))
  expect(doc.clients.map((c: { id: string }) => c.id)).toEqual(m.clients)
  expect(doc.projects.map((p: any) => [p.id, p.client_id, p.steps.map((s: any) => [s.id, s.project_id === p.id, s.position, s.status, s.weight])]))
    .toEqual(m.projects.map((p) => [p.id, p.client_id, p.steps.map((s) => [s.id, true, s.position, s.status, s.weight])]))
  expect(doc.templates.map((t: any) => [t.id, t.steps.map((s: any) => [s.id, s.template_id === t.id, s.position, s.weight])]))
    .toEqual(m.templates.map((t) => [t.id, t.steps.map((s) => [s.id, true, s.position, s.weight])]))
  expect(text).not.toContain('"password"')
}

describe('random sequences of operations', () => {
  it('agree with the model, and failures change nothing', async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(step, { minLength: 20, maxLength: 50 }), async (steps) => {
        const { service, storage } = makeService()
        const adminToken = await signInAdmin(service)
        const common = await makeUser(service, { username: 'comum', password: PASSWORDS[1] })
        // Stored order: the seeded administrator, then the common user.
        const users = (await service.listUsers()).map((u) => ({ id: u.id, username: u.username }))
        const m: Model = { projects: [], templates: [], clients: [], users }
        for (const { action: a, asCommon } of steps) {
          service.saveToken(asCommon ? common.token : adminToken)
          const before = storage.data.get(DOC)!
          const { call, outcome } = plan(m, a, asCommon, service)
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
        }
      }),
      { numRuns: 150 },
    )
  }, 60_000)
})
