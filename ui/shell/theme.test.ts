import { describe, expect, it } from 'vitest'
import { THEME_KEY, applyTheme, initialTheme } from './theme'

const stored = (value: string | null) => ({ getItem: (k: string) => (k === THEME_KEY ? value : null) })
const prefers = (dark: boolean) => (q: string) => ({ matches: dark && q === '(prefers-color-scheme: dark)' })

describe('initialTheme', () => {
  it.each([
    ['stored "dark" wins over a light system', 'dark', false, 'dark'],
    ['stored "light" wins over a dark system', 'light', true, 'light'],
    ['"Dark" is not a theme: the dark system decides', 'Dark', true, 'dark'],
    ['"Dark" is not a theme: the light system decides', 'Dark', false, 'light'],
    ['nothing stored, dark system', null, true, 'dark'],
    ['nothing stored, light system', null, false, 'light'],
  ] as const)('%s', (_name, value, systemDark, expected) => {
    expect(initialTheme(stored(value), prefers(systemDark))).toBe(expected)
  })

  it('is light when the web view cannot answer media queries', () => {
    expect(initialTheme(stored(null), null)).toBe('light')
    const throwing = () => {
      throw new Error('unsupported')
    }
    expect(initialTheme(stored('x'), throwing)).toBe('light')
  })

  it('falls back to the system when storage cannot be read', () => {
    const broken = {
      getItem: () => {
        throw new Error('denied')
      },
    }
    expect(initialTheme(broken, prefers(true))).toBe('dark')
  })
})

describe('applyTheme', () => {
  it('sets and removes only the class "dark"', () => {
    const root = document.createElement('html')
    root.className = 'keep'
    applyTheme('dark', root)
    expect([...root.classList]).toEqual(['keep', 'dark'])
    applyTheme('dark', root)
    expect([...root.classList]).toEqual(['keep', 'dark'])
    applyTheme('light', root)
    expect([...root.classList]).toEqual(['keep'])
  })
})
