import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import type { VueWrapper } from '@vue/test-utils'
import Sidebar from './Sidebar.vue'
import { mountWithToolkit } from '../testing/mount'

let wrapper: VueWrapper | null = null

beforeEach(() => localStorage.clear())
afterEach(() => {
  wrapper?.unmount()
  wrapper = null
})

function mountSidebar(props: { current?: string; isAdmin: boolean; username?: string }) {
  wrapper = mountWithToolkit(Sidebar, { props: { current: 'projects', username: 'ana', ...props } as never })
  return wrapper
}

const entries = (w: VueWrapper) => w.findAll('.sidebar-entry')

describe('Sidebar', () => {
  it.each([
    [true, ['Projetos', 'Templates', 'Clientes', 'Concluídos', 'Usuários'], 'Administrador'],
    [false, ['Projetos', 'Templates', 'Clientes'], 'Comum'],
  ])('isAdmin %s shows its entries in order and its role', (isAdmin, labels, role) => {
    const w = mountSidebar({ isAdmin })
    expect(entries(w).map((e) => e.text())).toEqual(labels)
    expect(w.find('.sidebar-role').text()).toBe(role)
  })

  it('marks only the current entry active', () => {
    const w = mountSidebar({ isAdmin: true, current: 'completed' })
    expect(w.findAll('.sidebar-entry.active').map((e) => e.text())).toEqual(['Concluídos'])
  })

  it('reports clicks on entries, also on the active one, and the sign-out', async () => {
    const w = mountSidebar({ isAdmin: true, current: 'projects' })
    await entries(w)[4].trigger('click')
    await entries(w)[0].trigger('click')
    expect(w.emitted('update:current')).toEqual([['users'], ['projects']])
    await w.find('button[aria-label="Sair"]').trigger('click')
    expect(w.emitted('logout')).toHaveLength(1)
  })

  it('shows the user name with the theme toggle beside it', () => {
    const w = mountSidebar({ isAdmin: false, username: 'um-nome-de-usuario-bem-comprido' })
    expect(w.find('.sidebar-username').text()).toBe('um-nome-de-usuario-bem-comprido')
    expect(w.find('.sidebar-user button[aria-label="Tema escuro"]').exists()).toBe(true)
  })
})
