// @vitest-environment node
// The access table (service/accessTable.ts) over the local service: no
// session, a forged or unsigned token and a removed account's token get
// "Não autenticado"; a common user gets "Apenas administradores" for the
// administrator's operations. Refused calls write nothing. The team server
// runs the same table (e2e/server/access.test.ts).
import { beforeAll, describe, expect, it } from 'vitest'
import { access, guardedCases, seedAccessData, type AccessIds } from './accessTable'
import { DOC, failure, makeService, OPERATION_NAMES, signInAdmin, type Fixture } from './testSupport'

it('has an entry for every operation of the service', () => {
  expect(Object.keys(access).sort()).toEqual(OPERATION_NAMES)
})

const guarded = guardedCases(OPERATION_NAMES)

let fx: Fixture
let ids: AccessIds
const tokens: Record<string, string | null> = {}

beforeAll(async () => {
  fx = makeService()
  tokens.admin = await signInAdmin(fx.service)
  const seeded = await seedAccessData(fx.service)
  ids = seeded.ids
  tokens.common = seeded.common.token
  tokens.removed = seeded.removedToken
  tokens.none = null
  const [body, sig] = seeded.common.token.split('.')
  tokens.forged = `${btoa(JSON.stringify({ sub: seeded.common.user.id, role: 'admin' })).replace(/=+$/, '')}.${sig}`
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
