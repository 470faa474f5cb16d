// Random operations for the model-based test of the data service, every
// operation of the service among them: for each, what it must answer for the
// caller at hand, and how it changes a small model of the document.
import fc from 'fast-check'
import { expect } from 'vitest'
import { STEP_STATUSES, type DataService, type Role, type StepStatus } from './types'

export interface MStep {
  id: string
  title: string
  position: number
  status: StepStatus
  weight: number
}
export interface MProject {
  id: string
  name: string
  client_id: string | null
  steps: MStep[]
}
export interface MTemplateStep {
  id: string
  title: string
  position: number
  weight: number
}
export interface MTemplate {
  id: string
  steps: MTemplateStep[]
}
export interface MUser {
  id: string
  username: string
  role: Role
  password: string
}
export interface Model {
  projects: MProject[]
  templates: MTemplate[]
  clients: { id: string; name: string }[]
  users: MUser[]
}

const status = fc.constantFrom(...STEP_STATUSES)
const role = fc.constantFrom<Role>('admin', 'user')
const pick = fc.nat(20)
const maybe = <T>(arb: fc.Arbitrary<T>) => fc.option(arb, { nil: undefined })
const weight = fc.integer({ min: -2, max: 8 })
const title = fc.constantFrom('Novo título', '  Revisado ', ' ', 'Passo')
// Failed writes are kept rare enough that successful ones often follow each
// other: a failure drops the document the service keeps between operations,
// and a fault in keeping it shows only on a kept document.
const rarely = fc.nat(4).map((n) => n === 0)
const draft = fc.record({ blank: rarely, weight: maybe(weight) })

export const action = fc.oneof(
  {
    weight: 3,
    arbitrary: fc.record({
      kind: fc.constant('createProject' as const),
      blankName: rarely,
      client: maybe(pick),
      drafts: fc.array(draft, { maxLength: 5 }),
    }),
  },
  {
    weight: 2,
    arbitrary: fc.record({
      kind: fc.constant('addStep' as const),
      p: pick,
      blank: rarely,
      weight: fc.integer({ min: 0, max: 9 }),
    }),
  },
  {
    weight: 4,
    arbitrary: fc.record({
      kind: fc.constant('updateStep' as const),
      s: pick,
      status: maybe(status),
      weight: maybe(fc.integer({ min: 0, max: 9 })),
      title: maybe(title),
      description: maybe(fc.constantFrom('Detalhes', '  ', null)),
      dates: fc.constantFrom('none', 'null', 'set'),
    }),
  },
  fc.record({ kind: fc.constant('removeStep' as const), s: pick }),
  {
    weight: 2,
    arbitrary: fc.record({
      kind: fc.constant('reorderSteps' as const),
      p: pick,
      order: fc.array(pick, { maxLength: 8 }),
    }),
  },
  fc.record({ kind: fc.constant('removeProject' as const), p: pick }),
  fc.record({ kind: fc.constant('getProject' as const), p: pick }),
  fc.record({ kind: fc.constant('listProjects' as const) }),
  fc.record({
    kind: fc.constant('listCompletedProjects' as const),
    search: fc.constantFrom(undefined, '', 'p', ' I ', 'acme', 'zz'),
  }),
  {
    weight: 2,
    arbitrary: fc.record({
      kind: fc.constant('createTemplate' as const),
      blankName: rarely,
      drafts: fc.array(draft, { maxLength: 5 }),
    }),
  },
  fc.record({ kind: fc.constant('removeTemplate' as const), t: pick }),
  fc.record({ kind: fc.constant('getTemplate' as const), t: pick }),
  fc.record({ kind: fc.constant('listTemplates' as const) }),
  fc.record({ kind: fc.constant('addTemplateStep' as const), t: pick, blank: rarely }),
  {
    weight: 2,
    arbitrary: fc.record({
      kind: fc.constant('updateTemplateStep' as const),
      s: pick,
      title: maybe(title),
      weight: maybe(weight),
      description: maybe(fc.constantFrom('Notas', null)),
    }),
  },
  fc.record({ kind: fc.constant('removeTemplateStep' as const), s: pick }),
  fc.record({ kind: fc.constant('reorderTemplateSteps' as const), t: pick, order: fc.array(pick, { maxLength: 8 }) }),
  fc.record({ kind: fc.constant('instantiateTemplate' as const), t: pick, blankName: rarely }),
  { weight: 2, arbitrary: fc.record({ kind: fc.constant('createClient' as const), blankName: rarely }) },
  {
    weight: 2,
    arbitrary: fc.record({
      kind: fc.constant('updateClient' as const),
      c: pick,
      name: fc.constantFrom('ACME', ' Beta Ltda ', '  ', 'Cliente P'),
      doc: maybe(fc.constantFrom('123', ' ', null)),
    }),
  },
  { weight: 2, arbitrary: fc.record({ kind: fc.constant('removeClient' as const), c: pick }) },
  fc.record({ kind: fc.constant('listClients' as const) }),
  fc.record({
    kind: fc.constant('createUser' as const),
    name: fc.constantFrom('ab', 'ana', 'bia', 'admin', 'Ana', 'x'.repeat(65)),
    password: fc.constantFrom('curta', 'senha-longa-1'),
    role,
  }),
  { weight: 2, arbitrary: fc.record({ kind: fc.constant('updateUserRole' as const), u: pick, role }) },
  fc.record({ kind: fc.constant('removeUser' as const), u: pick }),
  fc.record({ kind: fc.constant('listUsers' as const) }),
  fc.record({ kind: fc.constant('login' as const), u: pick, right: fc.boolean() }),
  fc.record({ kind: fc.constant('me' as const) }),
)
export type Action = typeof action extends fc.Arbitrary<infer A> ? A : never

/** An index into a list, or just past its end to name nothing. */
const at = <T>(list: T[], i: number): T | undefined => list[i % (list.length + 1)]
const allSteps = (m: Model) => m.projects.flatMap((p) => p.steps.map((s) => ({ s, p })))
const allTemplateSteps = (m: Model) => m.templates.flatMap((t) => t.steps.map((s) => ({ s, t })))
const clampWeight = (w: number | null | undefined) =>
  w === undefined || w === null ? 1 : Math.min(5, Math.max(1, Math.round(w)))
const nextPosition = (steps: { position: number }[]) => steps.reduce((mx, s) => Math.max(mx, s.position), -1) + 1
export const byPos = <T extends { position: number }>(list: T[]) => [...list].sort((a, b) => a.position - b.position)
export const isDone = (p: MProject) => p.steps.length > 0 && p.steps.every((s) => s.status === 'done')
const sameSet = <T>(actual: T[], expected: T[]) =>
  expect(new Set(actual.map((x) => JSON.stringify(x)))).toEqual(new Set(expected.map((x) => JSON.stringify(x))))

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

export type Outcome = { expect: string } | { ok: (result: any) => void }
export interface Planned {
  call: () => Promise<unknown>
  outcome: Outcome
}

/** One action by the caller: the call, and the failure message it must give or the model change on success. */
export function plan(m: Model, a: Action, caller: MUser, svc: DataService): Planned {
  const isAdmin = caller.role === 'admin'
  const adminOnly = (call: () => Promise<unknown>, outcome: Outcome): Planned =>
    isAdmin ? { call, outcome } : { call, outcome: { expect: 'Apenas administradores' } }
  switch (a.kind) {
    case 'createProject': {
      const client = a.client === undefined ? null : (at(m.clients, a.client)?.id ?? null)
      const drafts = a.drafts.map((d, i) => ({ title: d.blank ? '  ' : `s${i}`, weight: d.weight }))
      return adminOnly(
        () => svc.createProject({ name: a.blankName ? ' ' : 'P', client_id: client, steps: drafts }),
        a.blankName
          ? { expect: 'name is required' }
          : {
              ok: (r) => {
                const steps = drafts.flatMap((d, i) =>
                  d.title.trim()
                    ? [
                        {
                          id: r.steps.shift().id,
                          title: d.title,
                          position: i,
                          status: 'todo' as const,
                          weight: clampWeight(d.weight),
                        },
                      ]
                    : [],
                )
                m.projects.unshift({ id: r.id, name: 'P', client_id: client, steps })
              },
            },
      )
    }
    case 'addStep': {
      const p = at(m.projects, a.p)
      return adminOnly(
        () => svc.addStep(p?.id ?? 'nope', { title: a.blank ? '' : 'x', weight: a.weight }),
        !p
          ? { expect: 'Projeto não encontrado' }
          : a.blank
            ? { expect: 'title is required' }
            : {
                ok: (r) =>
                  p.steps.push({
                    id: r.id,
                    title: 'x',
                    position: nextPosition(p.steps),
                    status: 'todo',
                    weight: clampWeight(a.weight),
                  }),
              },
      )
    }
    case 'updateStep': {
      const found = at(allSteps(m), a.s)
      const dates =
        a.dates === 'set'
          ? { start_date: '2026-03-01', end_date: '2026-03-10' }
          : a.dates === 'null'
            ? { start_date: null, end_date: null }
            : {}
      const patch = { status: a.status, weight: a.weight, title: a.title, description: a.description, ...dates }
      for (const k of Object.keys(patch) as (keyof typeof patch)[]) if (patch[k] === undefined) delete patch[k]
      const call = () => svc.updateStep(found?.s.id ?? 'nope', patch)
      const onlyStatus =
        a.weight === undefined && a.title === undefined && a.description === undefined && a.dates !== 'set'
      if (!isAdmin && !onlyStatus)
        return { call, outcome: { expect: 'Apenas admin pode alterar título, peso, descrição ou datas' } }
      if (!found) return { call, outcome: { expect: 'Passo não encontrado' } }
      return {
        call,
        outcome: {
          ok: (r) => {
            if (a.status !== undefined) found.s.status = a.status
            if (a.weight !== undefined) found.s.weight = clampWeight(a.weight)
            if (a.title !== undefined) found.s.title = a.title.trim()
            expect([r.id, r.title, r.status, r.weight]).toEqual([
              found.s.id,
              found.s.title,
              found.s.status,
              found.s.weight,
            ])
          },
        },
      }
    }
    case 'removeStep': {
      const found = at(allSteps(m), a.s)
      return adminOnly(
        () => svc.removeStep(found?.s.id ?? 'nope'),
        !found
          ? { expect: 'Passo não encontrado' }
          : { ok: () => found.p.steps.splice(found.p.steps.indexOf(found.s), 1) },
      )
    }
    case 'reorderSteps': {
      const p = at(m.projects, a.p)
      const ids = a.order.map((i) => (p ? (at(p.steps, i)?.id ?? `unknown-${i}`) : 'x'))
      return {
        call: () => svc.reorderSteps(p?.id ?? 'nope', ids),
        outcome: !p ? { expect: 'Projeto não encontrado' } : { ok: () => (p.steps = reorderModel(p.steps, ids)) },
      }
    }
    case 'removeProject': {
      const p = at(m.projects, a.p)
      return adminOnly(() => svc.removeProject(p?.id ?? 'nope'), {
        ok: () => (m.projects = m.projects.filter((x) => x !== p)),
      })
    }
    case 'getProject': {
      const p = at(m.projects, a.p)
      return {
        call: () => svc.getProject(p?.id ?? 'nope'),
        outcome: !p
          ? { expect: 'Projeto não encontrado' }
          : {
              ok: (r) =>
                expect(r.steps.map((s: MStep) => [s.id, s.title, s.position])).toEqual(
                  byPos(p.steps).map((s) => [s.id, s.title, s.position]),
                ),
            },
      }
    }
    case 'listProjects':
      return {
        call: () => svc.listProjects(),
        outcome: {
          ok: (r) => {
            expect(new Set(r.map((x: { id: string }) => x.id))).toEqual(
              new Set(m.projects.filter((p) => !isDone(p)).map((p) => p.id)),
            )
            for (const sum of r) {
              const p = m.projects.find((x) => x.id === sum.id)!
              const done = p.steps.filter((s) => s.status === 'done')
              expect([sum.steps_count, sum.steps_done_count, sum.weight_total, sum.weight_done]).toEqual([
                p.steps.length,
                done.length,
                p.steps.reduce((t, s) => t + s.weight, 0),
                done.reduce((t, s) => t + s.weight, 0),
              ])
            }
          },
        },
      }
    case 'listCompletedProjects': {
      const q = (a.search ?? '').trim().toLowerCase()
      const clientName = (p: MProject) => m.clients.find((c) => c.id === p.client_id)?.name ?? ''
      const expected = m.projects.filter(
        (p) => isDone(p) && (p.name.toLowerCase().includes(q) || clientName(p).toLowerCase().includes(q)),
      )
      return adminOnly(() => svc.listCompletedProjects(a.search), {
        ok: (r) => {
          expect(r.map((x: { id: string; client_name: string | null }) => [x.id, x.client_name])).toEqual(
            expect.arrayContaining(expected.map((p) => [p.id, p.client_id === null ? null : clientName(p) || null])),
          )
          expect(r).toHaveLength(expected.length)
        },
      })
    }
    case 'createTemplate': {
      const drafts = a.drafts.map((d, i) => ({ title: d.blank ? '\n' : `t${i}`, weight: d.weight }))
      return adminOnly(
        () => svc.createTemplate({ name: a.blankName ? '' : 'T', steps: drafts }),
        a.blankName
          ? { expect: 'name is required' }
          : {
              ok: (r) => {
                const steps = drafts.flatMap((d, i) =>
                  d.title.trim()
                    ? [{ id: r.steps.shift().id, title: d.title, position: i, weight: clampWeight(d.weight) }]
                    : [],
                )
                m.templates.unshift({ id: r.id, steps })
              },
            },
      )
    }
    case 'removeTemplate': {
      const t = at(m.templates, a.t)
      return adminOnly(() => svc.removeTemplate(t?.id ?? 'nope'), {
        ok: () => (m.templates = m.templates.filter((x) => x !== t)),
      })
    }
    case 'getTemplate': {
      const t = at(m.templates, a.t)
      return {
        call: () => svc.getTemplate(t?.id ?? 'nope'),
        outcome: !t
          ? { expect: 'Template não encontrado' }
          : {
              ok: (r) =>
                expect(r.steps.map((s: MTemplateStep) => [s.id, s.title, s.position, s.weight])).toEqual(
                  byPos(t.steps).map((s) => [s.id, s.title, s.position, s.weight]),
                ),
            },
      }
    }
    case 'listTemplates':
      return {
        call: () => svc.listTemplates(),
        outcome: {
          ok: (r) =>
            sameSet(
              r.map((x: { id: string; steps_count: number }) => [x.id, x.steps_count]),
              m.templates.map((t) => [t.id, t.steps.length]),
            ),
        },
      }
    case 'addTemplateStep': {
      const t = at(m.templates, a.t)
      return adminOnly(
        () => svc.addTemplateStep(t?.id ?? 'nope', { title: a.blank ? ' ' : 'y' }),
        !t
          ? { expect: 'Template não encontrado' }
          : a.blank
            ? { expect: 'title is required' }
            : {
                ok: (r) => t.steps.push({ id: r.id, title: 'y', position: nextPosition(t.steps), weight: 1 }),
              },
      )
    }
    case 'updateTemplateStep': {
      const found = at(allTemplateSteps(m), a.s)
      const patch = { title: a.title, weight: a.weight, description: a.description }
      for (const k of Object.keys(patch) as (keyof typeof patch)[]) if (patch[k] === undefined) delete patch[k]
      return adminOnly(
        () => svc.updateTemplateStep(found?.s.id ?? 'nope', patch),
        !found
          ? { expect: 'Passo (template) não encontrado' }
          : {
              ok: (r) => {
                if (a.title !== undefined) found.s.title = a.title.trim()
                if (a.weight !== undefined) found.s.weight = clampWeight(a.weight)
                expect([r.id, r.title, r.weight]).toEqual([found.s.id, found.s.title, found.s.weight])
              },
            },
      )
    }
    case 'removeTemplateStep': {
      const found = at(allTemplateSteps(m), a.s)
      return adminOnly(
        () => svc.removeTemplateStep(found?.s.id ?? 'nope'),
        !found
          ? { expect: 'Passo (template) não encontrado' }
          : { ok: () => found.t.steps.splice(found.t.steps.indexOf(found.s), 1) },
      )
    }
    case 'reorderTemplateSteps': {
      const t = at(m.templates, a.t)
      const ids = a.order.map((i) => (t ? (at(t.steps, i)?.id ?? `unknown-${i}`) : 'x'))
      return adminOnly(
        () => svc.reorderTemplateSteps(t?.id ?? 'nope', ids),
        !t ? { expect: 'Template não encontrado' } : { ok: () => (t.steps = reorderModel(t.steps, ids)) },
      )
    }
    case 'instantiateTemplate': {
      const t = at(m.templates, a.t)
      return adminOnly(
        () => svc.instantiateTemplate({ template_id: t?.id ?? 'nope', name: a.blankName ? ' ' : 'I' }),
        !t
          ? { expect: 'Template não encontrado' }
          : a.blankName
            ? { expect: 'name is required' }
            : {
                ok: (r) => {
                  const steps = byPos(t.steps).map((s, k) => ({
                    id: r.steps[k].id,
                    title: s.title,
                    position: k,
                    status: 'todo' as const,
                    weight: s.weight,
                  }))
                  m.projects.unshift({ id: r.id, name: 'I', client_id: null, steps })
                },
              },
      )
    }
    case 'createClient':
      return adminOnly(
        () => svc.createClient({ name: a.blankName ? '' : 'C' }),
        a.blankName ? { expect: 'name is required' } : { ok: (r) => m.clients.push({ id: r.id, name: 'C' }) },
      )
    case 'updateClient': {
      const c = at(m.clients, a.c)
      return adminOnly(
        () => svc.updateClient(c?.id ?? 'nope', { name: a.name, doc: a.doc }),
        !c
          ? { expect: 'Cliente não encontrado' }
          : !a.name.trim()
            ? { expect: 'name is required' }
            : {
                ok: (r) => {
                  c.name = a.name.trim()
                  expect([r.id, r.name, r.doc]).toEqual([c.id, c.name, a.doc?.trim() || null])
                },
              },
      )
    }
    case 'removeClient': {
      const c = at(m.clients, a.c)
      return adminOnly(() => svc.removeClient(c?.id ?? 'nope'), {
        ok: () => {
          m.clients = m.clients.filter((x) => x !== c)
          for (const p of m.projects) if (c && p.client_id === c.id) p.client_id = null
        },
      })
    }
    case 'listClients':
      return {
        call: () => svc.listClients(),
        outcome: {
          ok: (r) =>
            sameSet(
              r.map((x: { id: string; name: string }) => [x.id, x.name]),
              m.clients.map((c) => [c.id, c.name]),
            ),
        },
      }
    case 'createUser':
      return adminOnly(
        () => svc.createUser({ username: a.name, password: a.password, role: a.role }),
        a.name.length < 3
          ? { expect: 'username precisa ter ao menos 3 caracteres' }
          : a.name.length > 64
            ? { expect: 'username pode ter no máximo 64 caracteres' }
            : a.password.length < 8
              ? { expect: 'senha precisa ter ao menos 8 caracteres' }
              : m.users.some((u) => u.username === a.name)
                ? { expect: 'username já existe' }
                : { ok: (r) => m.users.push({ id: r.id, username: a.name, role: a.role, password: a.password }) },
      )
    case 'updateUserRole': {
      const u = at(m.users, a.u)
      const id = u?.id ?? 'nope'
      return adminOnly(
        () => svc.updateUserRole(id, a.role),
        id === caller.id && a.role !== 'admin'
          ? { expect: 'admin não pode rebaixar a si mesmo' }
          : !u
            ? { expect: 'Usuário não encontrado' }
            : {
                ok: (r) => {
                  u.role = a.role
                  expect([r.id, r.role]).toEqual([u.id, u.role])
                },
              },
      )
    }
    case 'removeUser': {
      // The first two users (the callers) stay.
      const u = at(m.users.slice(2), a.u)
      return adminOnly(() => svc.removeUser(u?.id ?? 'nope'), { ok: () => (m.users = m.users.filter((x) => x !== u)) })
    }
    case 'listUsers':
      return adminOnly(() => svc.listUsers(), {
        ok: (r) =>
          sameSet(
            r.map((x: { id: string; role: Role }) => [x.id, x.role]),
            m.users.map((u) => [u.id, u.role]),
          ),
      })
    case 'login': {
      const u = at(m.users, a.u)
      const call = () =>
        svc.login({ username: u?.username ?? 'ninguem', password: u && a.right ? u.password : 'senha-errada' })
      return {
        call,
        outcome:
          u && a.right
            ? { ok: (r) => expect([r.user.id, r.user.role]).toEqual([u.id, u.role]) }
            : { expect: 'Usuário ou senha inválidos' },
      }
    }
    case 'me':
      return { call: () => svc.me(), outcome: { ok: (r) => expect([r.id, r.role]).toEqual([caller.id, caller.role]) } }
  }
}
