import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import ThemeToggle from './ThemeToggle.vue'
import { THEME_KEY } from '../../state/theme'
import { mountWithToolkit } from '../testing/mount'

beforeEach(() => {
  localStorage.clear()
  document.documentElement.classList.remove('dark')
})
afterEach(() => document.documentElement.classList.remove('dark'))

describe('ThemeToggle', () => {
  it('names and shows the theme a click switches to, and switches it', async () => {
    const w = mountWithToolkit(ThemeToggle)
    const button = () => w.find('button')
    expect(button().attributes('aria-label')).toBe('Tema escuro')
    expect(button().find('.pi-moon').exists()).toBe(true)
    await button().trigger('click')
    expect(localStorage.getItem(THEME_KEY)).toBe('dark')
    expect(document.documentElement.classList.contains('dark')).toBe(true)
    expect(button().attributes('aria-label')).toBe('Tema claro')
    expect(button().find('.pi-sun').exists()).toBe(true)
    w.unmount()
  })
})
