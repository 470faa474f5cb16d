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

describe.each(['none', 'empty', 'unknown', 'removed', 'loggedOut', 'roleChanged'])('with token %s', (who) => {
  it.each(guarded)('%s fails with "Não autenticado" and writes nothing', async (_name, _guard, call) => {
    svc.saveToken(tokens[who])
    const before = exportDocument(testEnv.databaseUrl())
    expect(await failure(call(svc, ids))).toBe('Não autenticado')
    expect(exportDocument(testEnv.databaseUrl())).toBe(before)
  })
})

describe('a common user', () => {
  it.each(guarded)('%s (%s)', async (_name, guard, call) => {
    svc.saveToken(tokens.common)
    if (guard === 'admin') {
      const before = exportDocument(testEnv.databaseUrl())
      expect(await failure(call(svc, ids))).toBe('Apenas administradores')
      expect(exportDocument(testEnv.databaseUrl())).toBe(before)
    } else {
      await call(svc, ids)
    }
  })

  it('gets "Apenas administradores" before any check of the input', async () => {
    svc.saveToken(tokens.common)
    expect(await failure(svc.createProject({ name: '', steps: [] }))).toBe('Apenas administradores')
    expect(await failure(svc.removeStep('nope'))).toBe('Apenas administradores')
    expect(await failure(svc.createUser({ username: '', password: '', role: 'user' }))).toBe('Apenas administradores')
  })
})
