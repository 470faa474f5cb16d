import { afterEach, describe, expect, it, vi } from 'vitest'
import CompletedProjectsView from './CompletedProjectsView.vue'
import { useAuthStore } from '../../state/auth'
import { useProjectsStore } from '../../state/projects'
import { adminService, freshPinia, mountScreen, settle } from '../testing/mount'

afterEach(() => vi.useRealTimers())

describe('CompletedProjectsView', () => {
  it('searches once, 300 ms after the last keystroke, and counts what it lists', async () => {
    const service = await adminService()
    for (const name of ['Site Acme', 'App Beta']) {
      const project = await service.createProject({ name, steps: [{ title: 'Único' }] })
      await service.updateStep(project.steps[0].id, { status: 'done' })
    }
    const pinia = freshPinia()
    await useAuthStore().bootstrap()
    const store = useProjectsStore()
    const w = mountScreen(CompletedProjectsView, pinia)
    await vi.waitFor(() => expect(w.text()).toContain('2 projetos'))
    const fetch = vi.spyOn(store, 'fetchCompleted')

    vi.useFakeTimers()
    const input = w.find('input[placeholder="Buscar por nome, cliente ou nota fiscal..."]')
    for (const text of ['a', 'ac', 'acm']) {
      await input.setValue(text)
      vi.advanceTimersByTime(200)
    }
    expect(fetch).not.toHaveBeenCalled()
    vi.advanceTimersByTime(100)
    expect(fetch.mock.calls).toEqual([['acm']])
    vi.useRealTimers()
    await vi.waitFor(() => expect(w.text()).toContain('1 projeto'))
    expect(w.text()).not.toContain('App Beta')
    await settle()
  })
})
