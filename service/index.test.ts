import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type * as Api from './index'
import { dataService, setDataService } from './shared'
import { OPERATION_NAMES } from './testSupport'

// A fresh module each time: the host's password setting is taken once per page.
let api: typeof Api
beforeEach(async () => {
  localStorage.clear()
  vi.resetModules()
  api = await import('./index')
})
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

  it('takes the host setting once and removes it from the bridge', async () => {
    const bridge: ObrivoBridge = { invoke: async () => null }
    Object.defineProperty(bridge, 'adminPassword', { value: 'uma-vez', enumerable: true, configurable: true })
    window.__OBRIVO__ = Object.preventExtensions(bridge)
    const s = api.createDataService({ latencyMs: 0, hashIterations: 1000 })
    expect(window.__OBRIVO__).toBe(bridge)
    expect('adminPassword' in bridge).toBe(false)
    expect(JSON.stringify(bridge)).not.toContain('uma-vez')
    expect((await s.login({ username: 'admin', password: 'uma-vez' })).user.username).toBe('admin')
    // A service made later in the same page still knows it.
    localStorage.clear()
    const later = api.createDataService({ latencyMs: 0, hashIterations: 1000 })
    expect((await later.login({ username: 'admin', password: 'uma-vez' })).user.username).toBe('admin')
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
