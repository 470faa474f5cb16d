import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import type { VueWrapper } from '@vue/test-utils'
import App from './App.vue'
import { useAuthStore } from '../../state/auth'
import { usePageStatusStore } from '../../state/pageStatus'
import { useProjectsStore } from '../../state/projects'
import { useTemplatesStore } from '../../state/templates'
import { useClientsStore } from '../../state/clients'
import type { DataService } from '../../service/types'
import { QUOTA_BYTES } from '../../service'
import { DOC } from '../../service/testSupport'
import { SCREEN_CHUNKS } from './screenChunks'
import { UNCONFIRMED_CLOSE_DETAIL } from './hostClose'
import type { ScreenKey } from './screens'
import { MANUAL_SLIDES } from './manualSlides'
import { freshPinia, installTestService, mountWithToolkit, settle, TEST_ADMIN_PASSWORD } from '../testing/mount'

const COMMON = { username: 'bia', password: 'senha-da-bia' }

let wrapper: VueWrapper | null = null
let service: DataService

// The administrator's session is stored, and a common user exists.
// The screens' code is fetched on demand; compile it once here, so that a
// first import's compile time does not fall inside a test's waits.
beforeAll(async () => {
  await Promise.all(Object.values(SCREEN_CHUNKS).map((load) => load()))
}, 120_000)

beforeEach(async () => {
  localStorage.clear()
  service = installTestService()
  const { token } = await service.login({ username: 'admin', password: TEST_ADMIN_PASSWORD })
  service.saveToken(token)
  await service.createUser({ ...COMMON, role: 'user' })
})

afterEach(() => {
  delete window.__OBRIVO__
  wrapper?.unmount()
  wrapper = null
  document.body.innerHTML = ''
})

function start() {
  const pinia = freshPinia()
  const stores = {
    auth: useAuthStore(),
    status: usePageStatusStore(),
    projects: useProjectsStore(),
    templates: useTemplatesStore(),
    clients: useClientsStore(),
  }
  const loads = {
    projects: vi.spyOn(stores.projects, 'fetchAll'),
    templates: vi.spyOn(stores.templates, 'fetchAll'),
    clients: vi.spyOn(stores.clients, 'fetchAll'),
  }
  wrapper = mountWithToolkit(App, {}, pinia)
  return { w: wrapper, ...stores, loads }
}

const entryLabels = (w: VueWrapper) => w.findAll('.sidebar-entry').map((e) => e.text())
const activeLabel = (w: VueWrapper) => w.find('.sidebar-entry.active').text()
const clickEntry = (w: VueWrapper, label: string) =>
  w
    .findAll('.sidebar-entry')
    .find((e) => e.text() === label)!
    .trigger('click')
const screenTitle = (w: VueWrapper) => w.find('.content .screen-title')

type Loads = ReturnType<typeof start>['loads']

/** Once every list load App started has settled, and App has acted on the outcome. */
async function loadsSettled(loads: Loads): Promise<void> {
  const pending = Object.values(loads).flatMap((spy) => spy.mock.results.map((r) => r.value))
  await Promise.allSettled(pending)
  await settle()
}

/** The title of the screen on show once its code (the chunk App asks for) has arrived and App has drawn it. */
async function shownTitle(w: VueWrapper, key: ScreenKey): Promise<string> {
  await SCREEN_CHUNKS[key]()
  await settle()
  return screenTitle(w).text()
}

describe('App', () => {
  it('shows only a spinner while booting, then the sign-in screen without loading lists', async () => {
    service.saveToken(null)
    const { w, loads } = start()
    expect(w.find('.boot .pi-spinner').exists()).toBe(true)
    expect(w.find('.auth').exists()).toBe(false)
    await vi.waitFor(() => expect(w.find('.auth').exists()).toBe(true))
    expect(w.find('.boot').exists()).toBe(false)
    expect(loads.projects).not.toHaveBeenCalled()
    expect(document.querySelector('.toast-area')).toBeTruthy()
  })

  it('a restored session opens the layout on "projects" and loads each list exactly once', async () => {
    const { w, loads } = start()
    await vi.waitFor(() => expect(w.find('.layout').exists()).toBe(true))
    await settle()
    expect(activeLabel(w)).toBe('Projetos')
    expect(w.find('.sidebar-username').text()).toBe('admin')
    for (const load of Object.values(loads)) expect(load).toHaveBeenCalledTimes(1)
  })

  it('a common user left on "users" is moved to "projects" after the loads, even when one fails', async () => {
    const { w, auth, loads } = start()
    await vi.waitFor(() => expect(w.find('.layout').exists()).toBe(true))
    await clickEntry(w, 'Usuários')
    expect(await shownTitle(w, 'users')).toBe('Usuários')
    auth.logout()
    await settle()
    expect(w.find('.auth').exists()).toBe(true)

    let release!: () => void
    loads.projects.mockImplementationOnce(
      () => new Promise<void>((_, reject) => (release = () => reject(new Error('falhou')))),
    )
    await auth.login(COMMON)
    await vi.waitFor(() => expect(loads.clients).toHaveBeenCalledTimes(2))
    await settle()
    expect(entryLabels(w)).toEqual(['Projetos', 'Templates', 'Clientes'])
    expect(screenTitle(w).exists()).toBe(false) // empty until the slowest load settles
    expect(loads.templates).toHaveBeenCalledTimes(2)
    expect(loads.clients).toHaveBeenCalledTimes(2)

    release()
    await loadsSettled(loads)
    expect(activeLabel(w)).toBe('Projetos')
    expect(await shownTitle(w, 'projects')).toBe('Projetos')
    expect(w.find('.toast, .p-toast-message').exists()).toBe(false)
  })

  it('loads that settle after a sign-out move nobody off the screen last shown', async () => {
    const { w, auth, loads } = start()
    let release!: () => void
    loads.projects.mockImplementationOnce(() => new Promise<void>((resolve) => (release = resolve)))
    await vi.waitFor(() => expect(w.find('.layout').exists()).toBe(true))
    await clickEntry(w, 'Usuários')
    auth.logout()
    release()
    await settle()
    await auth.login({ username: 'admin', password: TEST_ADMIN_PASSWORD })
    await vi.waitFor(() => expect(loads.clients).toHaveBeenCalledTimes(2))
    await loadsSettled(loads)
    expect(activeLabel(w)).toBe('Usuários')
    expect(await shownTitle(w, 'users')).toBe('Usuários')
  })

  it('going back to "Projetos" from another screen reads the running list afresh', async () => {
    const { w, projects, loads } = start()
    await vi.waitFor(() => expect(w.find('.layout').exists()).toBe(true))
    await loadsSettled(loads)
    await clickEntry(w, 'Clientes')
    await service.createProject({ name: 'Feito em outra tela', steps: [] })
    await clickEntry(w, 'Projetos')
    await loadsSettled(loads)
    expect(loads.projects).toHaveBeenCalledTimes(2)
    expect(projects.projects.map((p) => p.name)).toContain('Feito em outra tela')
    await clickEntry(w, 'Projetos')
    expect(loads.projects).toHaveBeenCalledTimes(2)
  })

  it('signing out and in again returns to the last screen', async () => {
    const { w, auth, loads } = start()
    await vi.waitFor(() => expect(w.find('.layout').exists()).toBe(true))
    await clickEntry(w, 'Templates')
    auth.logout()
    await settle()
    await auth.login({ username: 'admin', password: TEST_ADMIN_PASSWORD })
    await vi.waitFor(() => expect(loads.clients).toHaveBeenCalledTimes(2))
    await loadsSettled(loads)
    expect(activeLabel(w)).toBe('Templates')
    expect(await shownTitle(w, 'templates')).toBe('Templates')
  })

  it("the side bar's sign-out shows the sign-in screen at once", async () => {
    const { w, auth } = start()
    await vi.waitFor(() => expect(w.find('.layout').exists()).toBe(true))
    await w.find('button[aria-label="Sair"]').trigger('click')
    expect(auth.isAuthenticated).toBe(false)
    expect(w.find('.auth').exists()).toBe(true)
    expect(service.loadToken()).toBeNull()
  })

  it('warns once the data takes 80 % of the storage quota, and again at each higher level', async () => {
    const { w, status } = start()
    await vi.waitFor(() => expect(w.find('.layout').exists()).toBe(true))
    const warnings = () => [...document.querySelectorAll('.p-toast-message-warn')].map((t) => t.textContent)
    const fill = async (share: number) => {
      status.storageUse = { bytes: share * QUOTA_BYTES, quota: QUOTA_BYTES, share }
      await settle()
    }
    await fill(0.79)
    expect(warnings()).toEqual([])
    await fill(0.83)
    expect(warnings()).toHaveLength(1)
    expect(warnings()[0]).toContain('Armazenamento quase cheio')
    expect(warnings()[0]).toContain('83%')
    await fill(0.86)
    expect(warnings()).toHaveLength(1)
    await fill(0.9)
    expect(warnings()).toHaveLength(2)
  })

  it('says once that damaged stored data was repaired and a copy kept, at the save that keeps it', async () => {
    const doc = JSON.parse(localStorage.getItem(DOC)!)
    localStorage.setItem(DOC, JSON.stringify({ ...doc, version: 5 }))
    const { w } = start()
    await vi.waitFor(() => expect(w.find('.layout').exists()).toBe(true))
    const warnings = () => [...document.querySelectorAll('.p-toast-message-warn')].map((t) => t.textContent)
    expect(warnings()).toEqual([])
    await service.createClient({ name: 'ACME' })
    await settle()
    expect(warnings()).toEqual([
      'Dados reparados' +
        'Alguns dados guardados estavam danificados e foram reparados. Uma cópia dos dados originais foi guardada.',
    ])
    await service.createClient({ name: 'Beta' })
    await settle()
    expect(warnings()).toHaveLength(1)
  })

  it.each([
    { close: 'unconfirmed', unconfirmed: true, told: 1 },
    { close: 'confirmed', unconfirmed: false, told: 0 },
  ])(
    "after the host's $close close, warns $told time(s) of changes that may be lost",
    async ({ unconfirmed, told }) => {
      window.__OBRIVO__ = { invoke: async () => null, lastCloseUnconfirmed: unconfirmed }
      const { w } = start()
      await vi.waitFor(() => expect(w.find('.layout').exists()).toBe(true))
      const notices = [...document.querySelectorAll('.p-toast-message-warn')].filter((t) =>
        t.textContent?.includes(UNCONFIRMED_CLOSE_DETAIL),
      )
      expect(notices).toHaveLength(told)
    },
  )

  it.each([
    ['the side bar\'s "Ajuda"', true, (w: VueWrapper) => w.get('.sidebar-help').trigger('click')],
    ['F1 on a signed-in screen', true, () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F1' }))],
    ['F1 on the sign-in screen', false, () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F1' }))],
  ])('opens the quick manual on its first page by %s', async (_, signedIn, ask) => {
    if (!signedIn) service.saveToken(null)
    const { w } = start()
    await vi.waitFor(() => expect(w.find(signedIn ? '.layout' : '.auth').exists()).toBe(true))
    expect(document.querySelector('.manual-dialog')).toBeNull()
    await ask(w)
    await settle()
    expect(document.querySelector('.manual-dialog .p-dialog-title')?.textContent).toBe('Como funciona o Obrivo')
    expect(document.querySelector('.manual-counter')?.textContent?.trim()).toBe(`1 / ${MANUAL_SLIDES.length}`)
  })
})
