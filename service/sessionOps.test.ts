// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest'
import { SEED_ADMIN_ID } from './document'
import { adminAndUser, DOC, failure, FAST_HASH, makeService, signInAdmin } from './testSupport'

afterEach(() => vi.restoreAllMocks())

describe('login', () => {
  it('signs the seeded administrator in with the setting, giving a token and no password', async () => {
    const { service } = makeService({ adminPassword: 'outra-senha' })
    expect(await failure(service.login({ username: 'admin', password: 'kiwiq' }))).toBe('Usuário ou senha inválidos')
    const r = await service.login({ username: '  admin \n', password: 'outra-senha' })
    expect(r.user).toEqual({ id: SEED_ADMIN_ID, username: 'admin', role: 'admin', created_at: expect.any(String) })
    expect(r.token).toMatch(/^[\w-]+\.[\w-]+$/)
    expect(service.loadToken()).toBeNull()
  })

  it.each([
    ['an unknown name', 'nobody', 'kiwiq'],
    ['another case', 'Admin', 'kiwiq'],
    ['a wrong password', 'admin', 'kiwi'],
    ['a password with a trailing space', 'admin', 'kiwiq '],
    ['an empty name', '', 'kiwiq'],
  ])('refuses %s with one message', async (_name, username, password) => {
    const { service } = makeService()
    expect(await failure(service.login({ username, password }))).toBe('Usuário ou senha inválidos')
  })

  it.each([
    ['an unknown name', 'nobody'],
    ['a known name with a wrong password', 'admin'],
  ])('refusing %s derives one key at the cost of new hashes', async (_name, username) => {
    const { service } = makeService()
    await service.me().catch(() => {}) // the seeded administrator's hash is made once, beforehand
    const derive = vi.spyOn(globalThis.crypto.subtle, 'deriveBits')
    expect(await failure(service.login({ username, password: 'errada' }))).toBe('Usuário ou senha inválidos')
    expect(derive.mock.calls.map(([params]) => (params as Pbkdf2Params).iterations)).toEqual([FAST_HASH])
  })

  it('takes the first account, in list order, whose name and password match', async () => {
    const { service, storage } = await adminAndUser()
    const doc = JSON.parse(storage.data.get(DOC)!)
    // Two records with one name: only the one whose password verifies signs in.
    doc.users.push({ ...doc.users[1], id: 'twin', role: 'admin' })
    doc.users[1].password_hash = 'pbkdf2-sha256$1$AA==$AA=='
    storage.data.set(DOC, JSON.stringify(doc))
    expect((await service.login({ username: 'maria', password: 'senha-longa-1' })).user.id).toBe('twin')
  })
})

describe('me and the guards', () => {
  it('me gives the caller with the stored role, which decides access at once', async () => {
    const { service, adminToken, userToken, user } = await adminAndUser()
    service.saveToken(userToken)
    expect(await service.me()).toEqual(user)
    await service.listProjects()
    expect(await failure(service.createProject({ name: 'P', steps: [] }))).toBe('Apenas administradores')

    service.saveToken(adminToken)
    await service.updateUserRole(user.id, 'admin')
    service.saveToken(userToken)
    expect((await service.me()).role).toBe('admin')
    await service.createProject({ name: 'P', steps: [] })

    service.saveToken(adminToken)
    await service.updateUserRole(user.id, 'user')
    service.saveToken(userToken)
    expect(await failure(service.createProject({ name: 'Q', steps: [] }))).toBe('Apenas administradores')
    expect(await service.listProjects()).toHaveLength(1)
  })

  it('a removed account loses its session', async () => {
    const { service, adminToken, userToken, user } = await adminAndUser()
    await service.removeUser(user.id)
    service.saveToken(userToken)
    expect(await failure(service.me())).toBe('Não autenticado')
    service.saveToken(adminToken)
    expect((await service.me()).username).toBe('admin')
  })

  it('a token whose sub was edited by hand is refused', async () => {
    const { service } = makeService()
    const token = await signInAdmin(service)
    const [body, sig] = token.split('.')
    const claims = JSON.parse(atob(body.replace(/-/g, '+').replace(/_/g, '/')))
    const edited = btoa(JSON.stringify({ ...claims, sub: 'someone-else' })).replace(/=+$/, '')
    service.saveToken(`${edited}.${sig}`)
    expect(await failure(service.me())).toBe('Não autenticado')
  })
})
