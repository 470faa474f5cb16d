import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { VueWrapper } from '@vue/test-utils'
import AuthView from './AuthView.vue'
import { MANUAL_SLIDES } from './manualSlides'
import { useAuthStore } from '../../state/auth'
import { THEME_KEY } from '../../state/theme'
import { USERNAME_MAX } from '../../service'
import {
  attributesHolding,
  freshPinia,
  installTestService,
  mountWithToolkit,
  settle,
  TEST_ADMIN_PASSWORD,
} from '../testing/mount'

let wrapper: VueWrapper | null = null

beforeEach(() => {
  localStorage.clear()
  document.documentElement.classList.remove('dark')
  installTestService()
})
afterEach(() => {
  wrapper?.unmount()
  wrapper = null
  document.body.innerHTML = ''
  document.documentElement.classList.remove('dark')
})

function mountAuth() {
  const pinia = freshPinia()
  const auth = useAuthStore()
  wrapper = mountWithToolkit(AuthView, {}, pinia)
  return { w: wrapper, auth }
}

async function type(w: VueWrapper, user: string, password: string) {
  await w.find('#auth-username').setValue(user)
  await w.find('#auth-password').setValue(password)
}

const submitButton = (w: VueWrapper) => w.find('button[type="submit"]')
const errorBox = (w: VueWrapper) => w.find('.auth-error')

describe('AuthView', () => {
  it('shows the form with its texts and focuses the user name', () => {
    const { w } = mountAuth()
    expect(w.find('#auth-username').attributes('placeholder')).toBe('Digite seu usuário')
    expect(w.find('#auth-username').attributes('autocomplete')).toBe('username')
    // As long as the longest name an account may have.
    expect(w.find('#auth-username').attributes('maxlength')).toBe(String(USERNAME_MAX))
    expect(w.find('#auth-password').attributes('placeholder')).toBe('••••••')
    expect(w.find('#auth-password').attributes('autocomplete')).toBe('current-password')
    expect(document.activeElement?.id).toBe('auth-username')
    expect(submitButton(w).text()).toBe('Entrar')
    expect(w.text()).toContain('Acesso restrito. Solicite uma conta a um administrador.')
  })

  it('the eye button shows and hides the typed password', async () => {
    const { w } = mountAuth()
    const input = () => w.find('#auth-password').element as HTMLInputElement
    expect(input().type).toBe('password')
    await w.find('button[aria-label="Mostrar senha"]').trigger('click')
    expect(input().type).toBe('text')
    await w.find('button[aria-label="Ocultar senha"]').trigger('click')
    expect(input().type).toBe('password')
  })

  it.each([
    ['   ', 'qualquer', true],
    ['admin', '', true],
    [' admin ', 'x', false],
  ])('user %j, password %j: "Entrar" disabled %s', async (user, password, disabled) => {
    const { w } = mountAuth()
    await type(w, user, password)
    expect(submitButton(w).attributes('disabled') !== undefined).toBe(disabled)
  })

  it('Enter with a blank user name sends nothing', async () => {
    const { w, auth } = mountAuth()
    const login = vi.spyOn(auth, 'login')
    await type(w, '   ', 'segredo')
    await w.find('form').trigger('submit')
    expect(login).not.toHaveBeenCalled()
  })

  it('sends the trimmed user name and the password as typed', async () => {
    const { w, auth } = mountAuth()
    const login = vi.spyOn(auth, 'login').mockResolvedValue()
    await type(w, ' admin ', ' senha com espaços ')
    await w.find('form').trigger('submit')
    expect(login).toHaveBeenCalledWith({ username: 'admin', password: ' senha com espaços ' })
  })

  it('shows a failed sign-in and clears it when the next attempt starts', async () => {
    const { w, auth } = mountAuth()
    await type(w, 'admin', 'errada')
    await w.find('form').trigger('submit')
    await vi.waitFor(() => expect(errorBox(w).exists()).toBe(true))
    expect(errorBox(w).text()).toBe('Usuário ou senha inválidos')
    expect((w.find('#auth-username').element as HTMLInputElement).value).toBe('admin')

    await type(w, 'admin', TEST_ADMIN_PASSWORD)
    const attempt = auth.login({ username: 'admin', password: TEST_ADMIN_PASSWORD })
    await w.vm.$nextTick()
    expect(errorBox(w).exists()).toBe(false)
    await attempt
    expect(auth.isAuthenticated).toBe(true)
  })

  it('a failed sign-in leaves the typed password in no attribute of the document', async () => {
    const { w } = mountAuth()
    await type(w, 'admin', 'senha-errada-42')
    await w.find('form').trigger('submit')
    await vi.waitFor(() => expect(errorBox(w).exists()).toBe(true))
    expect((w.find('#auth-password').element as HTMLInputElement).value).toBe('senha-errada-42')
    expect(attributesHolding('senha-errada-42')).toEqual([])
  })

  it('shows the busy state on "Entrar" while the store is loading', async () => {
    const { w, auth } = mountAuth()
    await type(w, 'admin', 'x')
    auth.loading = true
    await w.vm.$nextTick()
    expect(submitButton(w).classes()).toContain('p-button-loading')
  })

  it('the theme picker switches the whole page and keeps a choice selected', async () => {
    const { w } = mountAuth()
    const option = (label: string) => w.findAll('.auth-theme button').find((b) => b.text() === label)!
    await option('Escuro').trigger('click')
    expect(document.documentElement.classList.contains('dark')).toBe(true)
    expect(localStorage.getItem(THEME_KEY)).toBe('dark')
    await option('Escuro').trigger('click') // no empty selection
    expect(localStorage.getItem(THEME_KEY)).toBe('dark')
    expect(option('Escuro').attributes('aria-pressed')).toBe('true')
    await option('Claro').trigger('click')
    expect(document.documentElement.classList.contains('dark')).toBe(false)
  })

  it.each([
    ['the help button', (w: VueWrapper) => w.find('button[aria-label="Como funciona o Obrivo"]')],
    ['"Como funciona?"', (w: VueWrapper) => w.findAll('.auth-hint button').find((b) => b.text() === 'Como funciona?')!],
  ])('%s opens the manual', async (_name, find) => {
    const { w } = mountAuth()
    expect(document.querySelector('.manual-counter')).toBeNull()
    await find(w).trigger('click')
    await settle()
    expect(document.querySelector('.manual-counter')?.textContent?.trim()).toBe(`1 / ${MANUAL_SLIDES.length}`)
  })
})
