// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { adminAndUser, failure, signedInAdmin, storedDoc } from './testSupport'

describe('clients', () => {
  it('createClient trims and clears empty texts; listClients orders by name, equal names oldest first', async () => {
    const { service, storage } = await signedInAdmin()
    const c = await service.createClient({ name: ' Zeta ', doc: '', email: '   ' })
    expect(c).toEqual({ id: expect.any(String), name: 'Zeta', doc: null, email: null, created_at: expect.any(String) })
    const a1 = await service.createClient({ name: 'alfa', doc: ' 123 ' })
    await service.createClient({ name: 'Beta' })
    const a2 = await service.createClient({ name: 'alfa' })
    expect((await service.listClients()).map((x) => x.id)).toEqual([a1.id, a2.id, expect.any(String), c.id])
    expect(Object.keys(storedDoc(storage).clients[0])).toEqual(['id', 'name', 'doc', 'email', 'created_at'])
    expect(await failure(service.createClient({ name: ' ' }))).toBe('name is required')
  })

  it('updateClient replaces all three fields; unknown id comes before the name check', async () => {
    const { service } = await signedInAdmin()
    const c = await service.createClient({ name: 'ACME', doc: '1', email: 'a@b.c' })
    expect(await service.updateClient(c.id, { name: ' ACME SA ' })).toEqual({
      ...c,
      name: 'ACME SA',
      doc: null,
      email: null,
    })
    expect(await failure(service.updateClient('nope', { name: '' }))).toBe('Cliente não encontrado')
    expect(await failure(service.updateClient(c.id, { name: '' }))).toBe('name is required')
  })

  it('removeClient unlinks running and completed projects and keeps their steps', async () => {
    const { service, storage } = await signedInAdmin()
    const c = await service.createClient({ name: 'ACME' })
    const running = await service.createProject({ name: 'R', client_id: c.id, steps: [{ title: 'a' }] })
    const done = await service.createProject({ name: 'D', client_id: c.id, steps: [{ title: 'b' }] })
    await service.updateStep(done.steps[0].id, { status: 'done' })
    expect((await service.listCompletedProjects('acme')).map((p) => p.id)).toEqual([done.id])
    await service.removeClient(c.id)
    await service.removeClient('nope')
    for (const id of [running.id, done.id]) {
      const p = await service.getProject(id)
      expect([p.client_id, p.client_name, p.steps.length]).toEqual([null, null, 1])
    }
    expect(await service.listCompletedProjects('acme')).toEqual([])
    expect(await service.listClients()).toEqual([])
    expect(storedDoc(storage).projects.map((p: { client_id: string | null }) => p.client_id)).toEqual([null, null])
  })

  it('a common user may list clients', async () => {
    const { service, userToken } = await adminAndUser()
    await service.createClient({ name: 'ACME' })
    service.saveToken(userToken)
    expect(await service.listClients()).toHaveLength(1)
  })
})
