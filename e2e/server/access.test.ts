// The access table (service/accessTable.ts) over the shared server, through
// service/remote.ts: no session, a token the server never issued, a removed
// account's token, a token ended by logout and one ended by a role change get
// "Não autenticado"; a common user gets "Apenas administradores" for the
// administrator's operations; refused calls leave the stored data as it was.
import { randomBytes } from 'node:crypto'
import { beforeAll, describe, expect, it } from 'vitest'
import { access, guardedCases, seedAccessData, type AccessIds } from '../../service/accessTable'
import { OPERATION_NAMES } from '../../service/testSupport'
import { createRemoteService, type RemoteDataService } from '../../service/remote'
import { failure, makeUser, memoryStorage } from '../../service/testSupport'
import { exportDocument, resetDatabase } from './database'
import { testEnv } from './env'

const guarded = guardedCases(OPERATION_NAMES)

let svc: RemoteDataService
let ids: AccessIds
const tokens: Record<string, string | null> = {}

beforeAll(async () => {
  await resetDatabase(testEnv.databaseUrl(), testEnv.adminPassword())
  svc = createRemoteService({ baseUrl: testEnv.server(), storage: memoryStorage() })
  tokens.admin = (await svc.login({ username: 'admin', password: testEnv.adminPassword() })).token
  svc.saveToken(tokens.admin)
  const seeded = await seedAccessData(svc)
  ids = seeded.ids
  tokens.common = seeded.common.token
  tokens.removed = seeded.removedToken
  tokens.none = null
  tokens.unknown = randomBytes(32).toString('base64url')
  tokens.empty = ''

  const leaving = await makeUser(svc, { username: 'saindo' })
  svc.saveToken(leaving.token)
  await svc.logout()
  tokens.loggedOut = leaving.token

  svc.saveToken(tokens.admin)
  const demoted = await makeUser(svc, { username: 'rebaixado', role: 'admin' })
  await svc.updateUserRole(demoted.user.id, 'user')
  tokens.roleChanged = demoted.token
})

it('the table names every operation', () => {
  expect(Object.keys(access).sort()).toEqual(OPERATION_NAMES)
})

// The stored data is read once before and once after each group of refused
// calls (an export per call would cost more than the calls).
describe.each(['none', 'empty', 'unknown', 'removed', 'loggedOut', 'roleChanged'])('with token %s', (who) => {
  let before: string
  beforeAll(() => {
    before = exportDocument(testEnv.databaseUrl())
  })

  it.each(guarded)('%s fails with "Não autenticado"', async (_name, _guard, call) => {
    svc.saveToken(tokens[who])
    expect(await failure(call(svc, ids))).toBe('Não autenticado')
  })

  it('and none of them wrote anything', () => {
    expect(exportDocument(testEnv.databaseUrl())).toBe(before)
  })
})

describe('a common user', () => {
  const adminOnly = guarded.filter(([, guard]) => guard === 'admin')
  const allowed = guarded.filter(([, guard]) => guard !== 'admin')

  it('is refused every administrator operation with "Apenas administradores", and nothing is written', async () => {
    svc.saveToken(tokens.common)
    const before = exportDocument(testEnv.databaseUrl())
    const refused = []
    for (const [name, , call] of adminOnly) refused.push([name, await failure(call(svc, ids))])
    expect(refused).toEqual(adminOnly.map(([name]) => [name, 'Apenas administradores']))
    expect(exportDocument(testEnv.databaseUrl())).toBe(before)
  })

  it.each(allowed)('may call %s', async (_name, _guard, call) => {
    svc.saveToken(tokens.common)
    await call(svc, ids)
  })

  it('gets "Apenas administradores" before any check of the input', async () => {
    svc.saveToken(tokens.common)
    expect(await failure(svc.createProject({ name: '', steps: [] }))).toBe('Apenas administradores')
    expect(await failure(svc.removeStep('nope'))).toBe('Apenas administradores')
    expect(await failure(svc.createUser({ username: '', password: '', role: 'user' }))).toBe('Apenas administradores')
  })
})
