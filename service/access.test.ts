// @vitest-environment node
import { beforeAll, describe, expect, it } from 'vitest'
import type { OperationName } from './operations'
import {
  ADMIN_PASSWORD,
  DOC,
  failure,
  makeService,
  makeUser,
  OPERATION_NAMES,
  signInAdmin,
  type Fixture,
} from './testSupport'
import type { DataService } from './types'

interface Ids {
  project: string
  step: string
  template: string
  templateStep: string
  client: string
  user: string
}

type Call = (s: DataService, ids: Ids) => Promise<unknown>

// Who may call each operation, and a call with arguments that pass its own
// checks. Signing in needs no session; every other operation is guarded.
const access: Record<OperationName, ['none' | 'user' | 'admin', Call]> = {
  login: ['none', (s) => s.login({ username: 'admin', password: ADMIN_PASSWORD })],
  me: ['user', (s) => s.me()],
  listProjects: ['user', (s) => s.listProjects()],
  listCompletedProjects: ['admin', (s) => s.listCompletedProjects('x')],
  getProject: ['user', (s, i) => s.getProject(i.project)],
  createProject: ['admin', (s) => s.createProject({ name: 'N', steps: [] })],
  instantiateTemplate: ['admin', (s, i) => s.instantiateTemplate({ template_id: i.template, name: 'N' })],
  removeProject: ['admin', (s) => s.removeProject('nope')],
  addStep: ['admin', (s, i) => s.addStep(i.project, { title: 'x' })],
  updateStep: ['user', (s, i) => s.updateStep(i.step, { status: 'doing' })],
  removeStep: ['admin', (s, i) => s.removeStep(i.step)],
  reorderSteps: ['user', (s, i) => s.reorderSteps(i.project, [i.step])],
  listTemplates: ['user', (s) => s.listTemplates()],
  getTemplate: ['user', (s, i) => s.getTemplate(i.template)],
  createTemplate: ['admin', (s) => s.createTemplate({ name: 'N', steps: [] })],
  removeTemplate: ['admin', (s) => s.removeTemplate('nope')],
  addTemplateStep: ['admin', (s, i) => s.addTemplateStep(i.template, { title: 'x' })],
  updateTemplateStep: ['admin', (s, i) => s.updateTemplateStep(i.templateStep, { weight: 2 })],
  removeTemplateStep: ['admin', (s, i) => s.removeTemplateStep(i.templateStep)],
  reorderTemplateSteps: ['admin', (s, i) => s.reorderTemplateSteps(i.template, [i.templateStep])],
  listUsers: ['admin', (s) => s.listUsers()],
  createUser: ['admin', (s) => s.createUser({ username: 'novo', password: 'senha-longa', role: 'user' })],
  updateUserRole: ['admin', (s, i) => s.updateUserRole(i.user, 'user')],
  removeUser: ['admin', (s) => s.removeUser('nope')],
  listClients: ['user', (s) => s.listClients()],
  createClient: ['admin', (s) => s.createClient({ name: 'N' })],
  updateClient: ['admin', (s, i) => s.updateClient(i.client, { name: 'N' })],
  removeClient: ['admin', (s, i) => s.removeClient(i.client)],
}

it('has an entry for every operation of the service', () => {
  expect(Object.keys(access).sort()).toEqual(OPERATION_NAMES)
})

const guarded = OPERATION_NAMES.filter((name) => access[name] && access[name][0] !== 'none').map(
  (name) => [name, ...access[name]] as const,
)

let fx: Fixture
let ids: Ids
const tokens: Record<string, string | null> = {}

beforeAll(async () => {
  fx = makeService()
  const { service } = fx
  tokens.admin = await signInAdmin(service)
  const p = await service.createProject({ name: 'P', steps: [{ title: 'a' }] })
  const t = await service.createTemplate({ name: 'T', steps: [{ title: 'a' }] })
  const c = await service.createClient({ name: 'C' })
  const common = await makeUser(service, { username: 'comum' })
  const removed = await makeUser(service, { username: 'gone', role: 'admin' })
  await service.removeUser(removed.user.id)
  ids = {
    project: p.id,
    step: p.steps[0].id,
    template: t.id,
    templateStep: t.steps[0].id,
    client: c.id,
    user: common.user.id,
  }
  tokens.common = common.token
  tokens.removed = removed.token
  tokens.none = null
  const [body, sig] = common.token.split('.')
  tokens.forged = `${btoa(JSON.stringify({ sub: common.user.id, role: 'admin' })).replace(/=+$/, '')}.${sig}`
  tokens.unsigned = `${body}.`
})

describe.each(['none', 'forged', 'unsigned', 'removed'])('with token %s', (who) => {
  it.each(guarded)('%s fails with "Não autenticado" and writes nothing', async (_name, _guard, call) => {
    fx.service.saveToken(tokens[who])
    const before = new Map(fx.storage.data)
    expect(await failure(call(fx.service, ids))).toBe('Não autenticado')
    expect(fx.storage.data).toEqual(before)
    expect(fx.storage.data.get(DOC)).toBe(before.get(DOC))
  })
})

describe('a common user', () => {
  it.each(guarded)('%s (%s)', async (_name, guard, call) => {
    fx.service.saveToken(tokens.common)
    const before = fx.storage.data.get(DOC)
    if (guard === 'admin') {
      expect(await failure(call(fx.service, ids))).toBe('Apenas administradores')
      expect(fx.storage.data.get(DOC)).toBe(before)
    } else {
      await call(fx.service, ids)
    }
  })

  it('gets "Apenas administradores" before any check of the input', async () => {
    fx.service.saveToken(tokens.common)
    expect(await failure(fx.service.createProject({ name: '', steps: [] }))).toBe('Apenas administradores')
    expect(await failure(fx.service.removeStep('nope'))).toBe('Apenas administradores')
    expect(await failure(fx.service.createUser({ username: '', password: '', role: 'user' }))).toBe(
      'Apenas administradores',
    )
  })
})
