// @vitest-environment node
// A stored document damaged or edited by hand, as the user meets it: every
// record is reachable and each change lands where it was made, from the first
// load on; the first save keeps the stored text aside and says so once.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { UNREADABLE_PREFIX, type KeptCopy } from './document'
import { DOC, makeService, memoryStorage, signInAdmin, storedDoc } from './testSupport'
import type { DataService } from './types'

beforeEach(() => void vi.spyOn(console, 'warn').mockImplementation(() => {}))
afterEach(() => vi.restoreAllMocks())

const T = '2025-01-01T00:00:00.000Z'
const step = (id: unknown, project_id: string, title: string, position: number) => ({
  id,
  project_id,
  title,
  description: null,
  weight: 1,
  status: 'todo',
  position,
  start_date: null,
  end_date: null,
})
const project = (id: string, name: string, steps: unknown[]) => ({
  id,
  name,
  description: null,
  nota_fiscal: null,
  client_id: null,
  template_id: null,
  created_at: T,
  steps,
})

async function serviceOver(doc: unknown) {
  const text = JSON.stringify(doc)
  const fx = makeService({}, memoryStorage({ [DOC]: text }))
  await signInAdmin(fx.service)
  return { ...fx, text }
}

/** The project named `name` as the projects screen opens it: by the id its card carries. */
async function open(service: DataService, name: string) {
  const card = (await service.listProjects()).find((p) => p.name === name)!
  return service.getProject(card.id)
}

describe('records sharing an id', () => {
  it.each([
    ['two steps of one project', [project('p1', 'Alfa', [step('s1', 'p1', 'a', 0), step('s1', 'p1', 'b', 1)])], 'Alfa'],
    [
      'two steps in two projects',
      [project('p1', 'Alfa', [step('s1', 'p1', 'a', 0)]), project('p2', 'Beta', [step('s1', 'p2', 'b', 0)])],
      'Beta',
    ],
    [
      'two projects',
      [project('p1', 'Alfa', [step('s1', 'p1', 'a', 0)]), project('p1', 'Beta', [step('s2', 'p1', 'b', 0)])],
      'Beta',
    ],
  ])('(%s): a change to step "b" lands on "b", before and after the first save', async (_name, projects, home) => {
    const { service, storage } = await serviceOver({ projects })
    const b = (await open(service, home)).steps.find((s) => s.title === 'b')!
    expect(await service.updateStep(b.id, { weight: 4 })).toMatchObject({ title: 'b', weight: 4 })
    const again = (await open(service, home)).steps.find((s) => s.title === 'b')!
    expect(await service.updateStep(again.id, { description: 'nova' })).toMatchObject({ title: 'b', weight: 4 })
    const stored = storedDoc(storage).projects.flatMap((p: { steps: object[] }) => p.steps)
    expect(
      stored.map((s: { title: string; weight: number; description: string }) => [s.title, s.weight, s.description]),
    ).toEqual(
      projects.flatMap((p) =>
        (p.steps as { title: string }[]).map((s) => (s.title === 'b' ? ['b', 4, 'nova'] : [s.title, 1, null])),
      ),
    )
  })

  it('opening "Beta" opens "Beta", and a step added there goes into "Beta"', async () => {
    const { service } = await serviceOver({
      projects: [project('p1', 'Alfa', [step('s1', 'p1', 'a', 0)]), project('p1', 'Beta', [step('s2', 'p1', 'b', 0)])],
    })
    const beta = await open(service, 'Beta')
    expect(beta).toMatchObject({ name: 'Beta', steps: [{ title: 'b', project_id: beta.id }] })
    const added = await service.addStep(beta.id, { title: 'c' })
    expect(added.project_id).toBe(beta.id)
    expect((await open(service, 'Beta')).steps.map((s) => s.title)).toEqual(['b', 'c'])
    expect((await open(service, 'Alfa')).steps.map((s) => s.title)).toEqual(['a'])
  })

  it('the ids a load gives are the same at every load until the first save, and in another page', async () => {
    const doc = { projects: [project('p1', 'Alfa', [step('s1', 'p1', 'a', 0), step(null, 'p1', 'b', 1)])] }
    const first = await serviceOver(doc)
    const ids = async (s: DataService) => (await open(s, 'Alfa')).steps.map((x) => x.id)
    const seen = await ids(first.service)
    first.service.saveToken(null)
    await signInAdmin(first.service) // reads the document afresh
    expect(await ids(first.service)).toEqual(seen)
    expect(await ids((await serviceOver(doc)).service)).toEqual(seen)
  })
})

describe('a step whose id is unusable', () => {
  it.each([null, undefined, '', 7, { id: 's9' }])('(%j) gets an id of its own and can be changed', async (id) => {
    const { service } = await serviceOver({
      projects: [project('p1', 'Alfa', [step(id, 'p1', 'a', 0), step('s2', 'p1', 'b', 1)])],
    })
    const [a, b] = (await open(service, 'Alfa')).steps
    expect(a.id).toMatch(/^[0-9a-f-]{36}$/)
    expect(b.id).toBe('s2')
    expect(await service.updateStep(a.id, { title: 'A' })).toMatchObject({ title: 'A', position: 0 })
  })
})

describe('the stored text of a repaired document', () => {
  const repairs: [string, unknown][] = [
    ['unknown top-level keys', { version: 5, settings: { x: 1 }, projects: [] }],
    [
      'a status, a weight, a description out of their rules',
      {
        projects: [
          project('p1', 'Alfa', [{ ...step('s1', 'p1', 'a', 0), status: 'DONE', weight: 99, description: {} }]),
        ],
      },
    ],
    ['a null entry among the steps', { projects: [project('p1', 'Alfa', [null, step('s1', 'p1', 'a', 0)])] }],
    ['a position of 1e300', { projects: [project('p1', 'Alfa', [step('s1', 'p1', 'a', 1e300)])] }],
  ]

  it.each(repairs)('(%s) is kept aside by the first save, and the page is told once', async (_name, doc) => {
    const { service, storage, text } = await serviceOver(doc)
    const told: KeptCopy[] = []
    service.onKeptCopy!((copy) => told.push(copy))
    await service.listProjects()
    expect(storage.data.get(DOC)).toBe(text)
    expect(told).toEqual([])
    await service.createClient({ name: 'ACME' })
    await service.createClient({ name: 'Beta' })
    const copies = [...storage.data].filter(([k]) => k.startsWith(`${UNREADABLE_PREFIX}:`))
    expect(copies.map(([, v]) => v)).toEqual([text])
    expect(told).toEqual([{ key: copies[0][0], reason: 'repaired' }])
    expect(service.keptCopy!()).toEqual(told[0])
  })

  it('keeps no clear-text password: the copy holds the hash the load made in its place', async () => {
    const clear = { id: 'u1', username: 'ana', password: 'senha-clara-1', role: 'user', created_at: T }
    const doc = { users: [clear], projects: [project('p1', 'Alfa', [step(null, 'p1', 'a', 0)])] }
    const { storage, text } = await serviceOver(doc)
    const copies = [...storage.data].filter(([k]) => k.startsWith(`${UNREADABLE_PREFIX}:`)).map(([, v]) => v)
    expect(copies).toHaveLength(1)
    expect(copies[0]).not.toContain('senha-clara-1')
    const kept = JSON.parse(copies[0])
    const saved = storedDoc(storage).users.find((u: { id: string }) => u.id === 'u1')
    expect(kept.users[0]).toEqual({ ...clear, password: undefined, password_hash: saved.password_hash })
    expect({ ...kept, users: undefined }).toEqual({ ...JSON.parse(text), users: undefined })
  })

  it('a text that does not parse is told as unreadable', async () => {
    const { service } = await serviceOver({})
    const storage = memoryStorage({ [DOC]: '{"users": [oops' })
    const fx = makeService({}, storage)
    await signInAdmin(fx.service)
    await fx.service.createClient({ name: 'ACME' })
    expect(fx.service.keptCopy!()).toMatchObject({ reason: 'unreadable' })
    expect(service.keptCopy!()).toBeNull()
  })
})
