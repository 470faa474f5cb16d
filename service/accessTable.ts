// Who may call each operation of the data service, with a call whose
// arguments pass the operation's own checks, and the records those calls
// name. The access tests run the table against the local service and against
// the team server.
import type { OperationName } from './operations'
import { ADMIN_PASSWORD, makeUser } from './testSupport'
import type { DataService } from './types'

export interface AccessIds {
  project: string
  step: string
  template: string
  templateStep: string
  client: string
  user: string
}

export type Guard = 'none' | 'user' | 'admin'
type Call = (s: DataService, ids: AccessIds) => Promise<unknown>

// Signing in needs no session; every other operation is guarded.
export const access: Record<OperationName, [Guard, Call]> = {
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

/** The guarded operations as test cases: name, guard, call. */
export const guardedCases = (names: readonly OperationName[]) =>
  names.filter((name) => access[name][0] !== 'none').map((name) => [name, ...access[name]] as const)

/**
 * With an administrator signed in on `service`: one record of each kind, a
 * common user and the token of an account removed since it signed in.
 */
export async function seedAccessData(service: DataService) {
  const p = await service.createProject({ name: 'P', steps: [{ title: 'a' }] })
  const t = await service.createTemplate({ name: 'T', steps: [{ title: 'a' }] })
  const c = await service.createClient({ name: 'C' })
  const common = await makeUser(service, { username: 'comum' })
  const removed = await makeUser(service, { username: 'gone', role: 'admin' })
  await service.removeUser(removed.user.id)
  const ids: AccessIds = {
    project: p.id,
    step: p.steps[0].id,
    template: t.id,
    templateStep: t.steps[0].id,
    client: c.id,
    user: common.user.id,
  }
  return { ids, common, removedToken: removed.token }
}
