// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { SEED_ADMIN_ID } from './document'
import { adminAndUser, DOC, failure, signedInAdmin, storedDoc } from './testSupport'

describe('users', () => {
  it('createUser trims the name, keeps the password as typed and never hands out a hash', async () => {
    const { service, storage } = await signedInAdmin()
    const u = await service.createUser({ username: '  joana ', password: '        ', role: 'admin' })
    expect(u).toEqual({ id: expect.any(String), username: 'joana', role: 'admin', created_at: expect.any(String) })
    expect((await service.login({ username: 'joana', password: '        ' })).user.id).toBe(u.id)
    const stored = storedDoc(storage).users[1]
    expect(Object.keys(stored)).toEqual(['id', 'username', 'password_hash', 'role', 'created_at'])
    expect(stored.password_hash).toMatch(/^pbkdf2-sha256\$1000\$/)
  })

  it.each([
    ['a padded two-letter name before a short password', ' ab ', 'curta', 'username precisa ter ao menos 3 caracteres'],
    ['a short password', 'joana', '1234567', 'senha precisa ter ao menos 8 caracteres'],
    [
      'a name longer than the sign-in field takes, before a short password',
      'j'.repeat(65),
      'curta',
      'username pode ter no máximo 64 caracteres',
    ],
    [
      'a name of 64 code units plus one emoji',
      'j'.repeat(63) + '😀',
      'senha-longa',
      'username pode ter no máximo 64 caracteres',
    ],
    ['a taken name', 'admin', 'senha-longa', 'username já existe'],
    ['a name taken after trimming', ' admin ', 'senha-longa', 'username já existe'],
  ])('createUser refuses %s', async (_name, username, password, message) => {
    const { service, storage } = await signedInAdmin()
    await service.createClient({ name: 'x' })
    const text = storage.data.get(DOC)
    expect(await failure(service.createUser({ username, password, role: 'user' }))).toBe(message)
    expect(storage.data.get(DOC)).toBe(text)
  })

  it('counts lengths in UTF-16 code units; another case is another name; any other role is user', async () => {
    const { service } = await signedInAdmin()
    expect((await service.createUser({ username: '😀a', password: '😀😀😀😀', role: 'user' })).username).toBe('😀a')
    const longest = 'j'.repeat(62) + '😀'
    expect(
      (await service.createUser({ username: ` ${longest} `, password: 'senha-longa', role: 'user' })).username,
    ).toBe(longest)
    const u = await service.createUser({ username: 'ADMIN', password: 'senha-longa', role: 'root' as never })
    expect(u.role).toBe('user')
  })

  it('listUsers orders names with the locale-aware collation', async () => {
    const { service } = await signedInAdmin()
    for (const username of ['Bruno', 'ana', 'Álvaro', 'carla']) {
      await service.createUser({ username, password: 'senha-longa', role: 'user' })
    }
    expect((await service.listUsers()).map((u) => u.username)).toEqual(['admin', 'Álvaro', 'ana', 'Bruno', 'carla'])
  })

  it('updateUserRole: self-demotion refused before the look-up; unknown id; same role rewrites', async () => {
    const { service, user } = await adminAndUser()
    expect(await failure(service.updateUserRole(SEED_ADMIN_ID, 'user'))).toBe('admin não pode rebaixar a si mesmo')
    expect(await service.updateUserRole(SEED_ADMIN_ID, 'admin')).toMatchObject({ role: 'admin' })
    expect(await failure(service.updateUserRole('nope', 'admin'))).toBe('Usuário não encontrado')
    expect(await service.updateUserRole(user.id, 'admin')).toEqual({ ...user, role: 'admin' })
  })

  it('removeUser: not oneself; an unknown id is no error', async () => {
    const { service, user } = await adminAndUser()
    expect(await failure(service.removeUser(SEED_ADMIN_ID))).toBe('não é possível excluir a si mesmo')
    await service.removeUser('nope')
    await service.removeUser(user.id)
    expect((await service.listUsers()).map((u) => u.username)).toEqual(['admin'])
  })
})
