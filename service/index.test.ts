import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import * as api from './index'
import { dataService, setDataService } from './shared'
import { OPERATION_NAMES } from './testSupport'

beforeEach(() => localStorage.clear())
afterEach(() => {
  delete window.__OBRIVO__
  setDataService(null)
  vi.restoreAllMocks()
})

describe('createDataService', () => {
  it('offers every operation and the pure helpers', () => {
    const s = api.createDataService({ latencyMs: 0, hashIterations: 1000 })
    const ops = [...OPERATION_NAMES, 'loadToken', 'saveToken', 'changedElsewhere', 'onChangedElsewhere']
    for (const op of ops) expect(typeof (s as unknown as Record<string, unknown>)[op], op).toBe('function')
    for (const helper of [
      'newId',
      'normalizeWeight',
      'trimOrNull',
      'isCompleted',
      'summarizeProject',
      'summarizeTemplate',
    ]) {
      expect(typeof (api as Record<string, unknown>)[helper], helper).toBe('function')
    }
  })

  it('defaults to the page local storage and the host setting for the administrator password', async () => {
    window.__OBRIVO__ = { invoke: async () => null, adminPassword: 'da-variavel' }
    const s = api.createDataService({ latencyMs: 0, hashIterations: 1000 })
    const { token } = await s.login({ username: 'admin', password: 'da-variavel' })
    s.saveToken(token)
    expect(localStorage.getItem('quadrilo:token')).toBe(token)
    await s.createClient({ name: 'ACME' })
    expect(localStorage.getItem('quadrilo:mock:v4')).toContain('ACME')
  })

  it('without the setting the administrator password is kiwiq', async () => {
    const s = api.createDataService({ latencyMs: 0, hashIterations: 1000 })
    expect((await s.login({ username: 'admin', password: 'kiwiq' })).user.username).toBe('admin')
  })
})

describe('the shared instance', () => {
  it('is created once, writing the notice once', () => {
    const info = vi.spyOn(console, 'info').mockImplementation(() => {})
    const a = dataService()
    expect(dataService()).toBe(a)
    expect(info).toHaveBeenCalledTimes(1)
    expect(info).toHaveBeenCalledWith('[quadrilo] modo MOCK ativo — dados persistidos em localStorage')
  })
})
