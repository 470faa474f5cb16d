import { computed, ref } from 'vue'
import { defineStore } from 'pinia'
import { THEME_KEY, applyTheme, initialTheme, type Theme } from './theme'

// Page-wide user-interface state: the theme. The derived initial value is
// applied but not stored; only an explicit choice is written.
export const useUiStore = defineStore('ui', () => {
  const theme = ref<Theme>(initialTheme())
  applyTheme(theme.value)

  const isDark = computed(() => theme.value === 'dark')

  function setTheme(value: Theme): void {
    theme.value = value
    try {
      localStorage.setItem(THEME_KEY, value)
    } catch {
      // Storage refused (quota, privacy mode): the theme still applies.
    }
    applyTheme(value)
  }

  function toggleDark(): void {
    setTheme(isDark.value ? 'light' : 'dark')
  }

  return { theme, isDark, setTheme, toggleDark }
})
