import { beforeEach, describe, expect, it } from 'vitest'
import { useClientsStore } from './clients'
import { makeUser, type Installed, freshAdminSession } from './testService'

let env: Installed

beforeEach(async () => {
  env = await freshAdminSession()
})

async function seeded(...names: string[]) {
  for (const name of names) await env.service.createClient({ name })
  const store = useClientsStore()
  await store.fetchAll()
  return store
}

const names = (store: ReturnType<typeof useClientsStore>) => store.clients.map((c) => c.name)

describe('name order', () => {
  it.each([
    ['alfa', ['alfa', 'Beta', 'delta']], // a small a before a capital B
    ['Ágata', ['Ágata', 'Beta', 'delta']], // accents count after letters
    ['charlie', ['Beta', 'charlie', 'delta']],
    ['Zeta', ['Beta', 'delta', 'Zeta']],
  ])('creating "%s" puts it in its place at once', async (name, expected) => {
    const store = await seeded('delta', 'Beta')
    const made = await store.create({ name })
    expect(made.name).toBe(name)
    expect(names(store)).toEqual(expected)
  })

  it('renaming a client moves it to its new place', async () => {
    const store = await seeded('Beta', 'delta', 'Omega')
    const omega = store.clients.find((c) => c.name === 'Omega')!
    const changed = await store.update(omega.id, { name: 'alfa', email: 'a@b.c' })
    expect(changed).toMatchObject({ id: omega.id, name: 'alfa', email: 'a@b.c' })
    expect(names(store)).toEqual(['alfa', 'Beta', 'delta'])
  })
})

describe('failures', () => {
  it('a refused create or update leaves the list as it was', async () => {
    const store = await seeded('Beta')
    const { token } = await makeUser(env.service, { username: 'maria' })
    env.service.saveToken(token)
    await expect(store.create({ name: 'alfa' })).rejects.toThrow('Apenas administradores')
    await expect(store.update(store.clients[0].id, { name: 'Gama' })).rejects.toThrow('Apenas administradores')
    expect(names(store)).toEqual(['Beta'])
  })
})

it('remove drops the client', async () => {
  const store = await seeded('Beta', 'delta')
  await store.remove(store.clients[0].id)
  expect(names(store)).toEqual(['delta'])
})
