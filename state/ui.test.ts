import { beforeEach, describe, expect, it } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { THEME_KEY } from './theme'
import { useUiStore } from './ui'

const root = () => document.documentElement

describe('ui store', () => {
  beforeEach(() => {
    localStorage.clear()
    root().classList.remove('dark')
    setActivePinia(createPinia())
  })

  it('starts from the stored theme and applies it without writing', () => {
    localStorage.setItem(THEME_KEY, 'dark')
    const ui = useUiStore()
    expect(ui.theme).toBe('dark')
    expect(ui.isDark).toBe(true)
    expect(root().classList.contains('dark')).toBe(true)
  })

  it('does not store a theme it only derived', () => {
    const ui = useUiStore()
    expect(ui.theme).toBe('light')
    expect(localStorage.getItem(THEME_KEY)).toBeNull()
  })

  it('toggleDark writes the key at once and switches the root class both ways', () => {
    const ui = useUiStore()
    ui.toggleDark()
    expect(localStorage.getItem(THEME_KEY)).toBe('dark')
    expect(root().classList.contains('dark')).toBe(true)
    expect(ui.isDark).toBe(true)
    ui.toggleDark()
    expect(localStorage.getItem(THEME_KEY)).toBe('light')
    expect(root().classList.contains('dark')).toBe(false)
  })
})
