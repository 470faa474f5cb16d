// @vitest-environment node
// A document changed by hand: every known field reads within its rules, as the
// operations would have written it.
import { describe, expect, it } from 'vitest'
import { INVALID_STATUS } from './stepOps'
import { STEP_STATUSES } from './types'
import {
  ADMIN_PASSWORD,
  adminAndUser,
  DOC,
  failure,
  makeService,
  memoryStorage,
  signInAdmin,
  storedDoc,
} from './testSupport'

/** Storage holding the administrator, one project of three steps and one template, with `tamper` applied. */
async function tampered(tamper: (doc: any) => void) {
  const seed = makeService()
  await signInAdmin(seed.service)
  await seed.service.createClient({ name: 'ACME' })
  await seed.service.createTemplate({ name: 'T', steps: [{ title: 'a' }] })
  await seed.service.createProject({ name: 'P', steps: [{ title: 'a' }, { title: 'b' }, { title: 'c' }] })
  const doc = storedDoc(seed.storage)
  tamper(doc)
  const fx = makeService({}, memoryStorage({ ...Object.fromEntries(seed.storage.data), [DOC]: JSON.stringify(doc) }))
  return fx
}

describe('a stored document changed by hand', () => {
  it.each([
    [-5, 1],
    ['5', 5],
    [1e308, 5],
    [2.5, 3],
    ['x', 1],
    [{ n: 3 }, 1],
    [null, 1],
  ])('a step weight stored as %j reads as %j, in the project and its summary', async (stored, read) => {
    const { service } = await tampered((doc) => {
      doc.projects[0].steps[0].weight = stored
      doc.projects[0].steps[0].status = 'done'
      doc.templates[0].steps[0].weight = stored
    })
    const [summary] = await service.listProjects()
    expect(summary).toMatchObject({ weight_total: read + 2, weight_done: read })
    const project = await service.getProject(summary.id)
    expect(project.steps[0].weight).toBe(read)
    const [template] = await service.listTemplates()
    expect((await service.getTemplate(template.id)).steps[0].weight).toBe(read)
  })

  it.each(['constructor', '__proto__', 'hacked', 'Done', 7, { a: 1 }, null])(
    'a step status stored as %j reads as "todo"',
    async (stored) => {
      const { service } = await tampered((doc) => {
        doc.projects[0].steps[1].status = stored
      })
      const [summary] = await service.listProjects()
      const project = await service.getProject(summary.id)
      expect(project.steps.map((s) => s.status)).toEqual(['todo', 'todo', 'todo'])
    },
  )

  it('names and texts of other kinds read as texts; positions read as numbers, numbered afresh past a negative one', async () => {
    const { service } = await tampered((doc) => {
      doc.clients[0].name = { html: '<b>x</b>' }
      doc.clients[0].email = ['a@b']
      doc.projects[0].name = 42
      doc.projects[0].nota_fiscal = 1001
      doc.projects[0].steps[0].position = 'x'
      doc.projects[0].steps[2].position = '-1'
      doc.projects[0].steps[1].title = null
    })
    expect(await service.listClients()).toMatchObject([{ name: '', email: null }])
    const [summary] = await service.listProjects()
    expect(summary).toMatchObject({ name: '42', nota_fiscal: '1001' })
    const project = await service.getProject(summary.id)
    expect(project.steps.map((s) => [s.title, s.position])).toEqual([
      ['c', 0],
      ['a', 1],
      ['', 2],
    ])
  })

  it.each(['Admin', 'root', null])(
    'an administrator whose role reads %j: the account named "admin" is the administrator again, nobody is added',
    async (role) => {
      const { service, storage } = await tampered((doc) => {
        doc.users[0].role = role
      })
      const { user } = await service.login({ username: 'admin', password: ADMIN_PASSWORD })
      expect(user.role).toBe('admin')
      await signInAdmin(service)
      expect((await service.listUsers()).map((u) => [u.username, u.role])).toEqual([['admin', 'admin']])
      await service.createClient({ name: 'B' })
      expect(storedDoc(storage).users.map((u: any) => u.role)).toEqual(['admin'])
    },
  )

  it('a common user whose role reads "Admin" is a common user', async () => {
    const { service, storage } = await adminAndUser()
    const doc = storedDoc(storage)
    doc.users[1].role = 'Admin'
    storage.data.set(DOC, JSON.stringify(doc))
    expect((await service.listUsers()).map((u) => u.role)).toEqual(['admin', 'user'])
  })
})

describe('a step status sent to updateStep', () => {
  it.each([['constructor'], ['__proto__'], ['hacked'], ['<b>x</b>'], ['x'.repeat(100_000)], [42], [{ a: 1 }], [null]])(
    '%j is refused and nothing is written',
    async (status) => {
      const { service, storage, userToken } = await adminAndUser()
      const p = await service.createProject({ name: 'P', steps: [{ title: 'a' }] })
      service.saveToken(userToken)
      const before = storage.data.get(DOC)
      expect(await failure(service.updateStep(p.steps[0].id, { status: status as never }))).toBe(INVALID_STATUS)
      expect(storage.data.get(DOC)).toBe(before)
    },
  )

  it.each(STEP_STATUSES)('"%s" is taken from a common user', async (status) => {
    const { service, userToken } = await adminAndUser()
    const p = await service.createProject({ name: 'P', steps: [{ title: 'a' }] })
    service.saveToken(userToken)
    expect(await service.updateStep(p.steps[0].id, { status })).toMatchObject({ status })
  })
})
