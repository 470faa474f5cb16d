import { beforeEach, describe, expect, it } from 'vitest'
import { useUsersStore } from './users'
import { type Installed, freshAdminSession } from './testService'

let env: Installed
const password = 'senha-longa-1'

beforeEach(async () => {
  env = await freshAdminSession()
})

async function seeded(...usernames: string[]) {
  for (const username of usernames) await env.service.createUser({ username, password, role: 'user' })
  const store = useUsersStore()
  await store.fetchAll()
  return store
}

const names = (store: ReturnType<typeof useUsersStore>) => store.users.map((u) => u.username)

describe('users', () => {
  it('a new account goes to the end until the next fetch puts it in name order', async () => {
    const store = await seeded('zoe')
    expect(names(store)).toEqual(['admin', 'zoe'])

    const made = await store.create({ username: 'abel', password, role: 'admin' })
    expect(made).toMatchObject({ username: 'abel', role: 'admin' })
    expect(names(store)).toEqual(['admin', 'zoe', 'abel'])

    await store.fetchAll()
    expect(names(store)).toEqual(['abel', 'admin', 'zoe'])
  })

  it('a role change replaces the entry in place', async () => {
    const store = await seeded('bia', 'caio')
    const bia = store.users.find((u) => u.username === 'bia')!
    const changed = await store.updateRole(bia.id, 'admin')
    expect(changed.role).toBe('admin')
    expect(store.users.map((u) => [u.username, u.role])).toEqual([
      ['admin', 'admin'],
      ['bia', 'admin'],
      ['caio', 'user'],
    ])
  })

  it('remove drops the account; a refused one stays', async () => {
    const store = await seeded('bia')
    await store.remove(store.users[1].id)
    expect(names(store)).toEqual(['admin'])
    await expect(store.remove(store.users[0].id)).rejects.toThrow('não é possível excluir a si mesmo')
    await expect(store.create({ username: 'ab', password, role: 'user' })).rejects.toThrow(
      'username precisa ter ao menos 3 caracteres',
    )
    expect(names(store)).toEqual(['admin'])
  })
})
