import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import { useAuthStore } from './auth'
import { usePageStatusStore } from './pageStatus'
import { CHANGED_ELSEWHERE } from '../service/runtime'
import { setDataService } from '../service/shared'
import { DOC, makeService, memoryStorage } from '../service/testSupport'
import { ADMIN_PASSWORD, freshStart } from './testService'

beforeEach(() => {
  freshStart()
})

describe('another page writing the data', () => {
  it('shows at once, also to a store made afterwards, and sign-in fails with the reason', async () => {
    const events = new EventTarget()
    const { service, storage } = makeService({ storageEvents: events })
    setDataService(service)
    const status = usePageStatusStore()
    const auth = useAuthStore()
    await service.login({ username: 'admin', password: ADMIN_PASSWORD }) // this page has read the data
    expect(status.changedElsewhere).toBe(false)
    storage.setItem(DOC, '{"users":[]}')
    events.dispatchEvent(Object.assign(new Event('storage'), { key: DOC }))
    expect(status.changedElsewhere).toBe(true)
    await expect(auth.login({ username: 'admin', password: ADMIN_PASSWORD })).rejects.toThrow(CHANGED_ELSEWHERE)
    expect(auth.error).toBe(CHANGED_ELSEWHERE)

    setActivePinia(createPinia())
    expect(usePageStatusStore().changedElsewhere).toBe(true)
  })
})

describe('the storage use', () => {
  it('is unknown before the data is stored and follows each write after', async () => {
    const { service } = makeService()
    setDataService(service)
    const status = usePageStatusStore()
    expect(status.storageUse).toBeNull()
    service.saveToken((await service.login({ username: 'admin', password: ADMIN_PASSWORD })).token)
    await service.createClient({ name: 'Um cliente' })
    const first = status.storageUse!.bytes
    expect(first).toBeGreaterThan(0)
    await service.createClient({ name: 'Outro cliente' })
    expect(status.storageUse!.bytes).toBeGreaterThan(first)
  })
})

describe('a copy of damaged data kept aside', () => {
  it('is known from the save that keeps it, also to a store made afterwards', async () => {
    const { service, storage } = makeService({}, memoryStorage({ [DOC]: '{"users":[],"settings":{}}' }))
    setDataService(service)
    const status = usePageStatusStore()
    service.saveToken((await service.login({ username: 'admin', password: ADMIN_PASSWORD })).token)
    expect(status.keptCopy).toBeNull()
    await service.createClient({ name: 'Um cliente' })
    const key = [...storage.data.keys()].find((k) => k.startsWith(`${DOC}:unreadable:`))
    expect(status.keptCopy).toEqual({ key, reason: 'repaired' })

    setActivePinia(createPinia())
    expect(usePageStatusStore().keptCopy).toEqual({ key, reason: 'repaired' })
  })
})
