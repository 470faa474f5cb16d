import { readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { THEME_KEY, applyTheme, initialTheme } from './theme'

const stored = (value: string | null) => ({ getItem: (k: string) => (k === THEME_KEY ? value : null) })
const prefers = (dark: boolean) => (q: string) => ({ matches: dark && q === '(prefers-color-scheme: dark)' })

const CASES = [
  ['stored "dark" wins over a light system', 'dark', false, 'dark'],
  ['stored "light" wins over a dark system', 'light', true, 'light'],
  ['"Dark" is not a theme: the dark system decides', 'Dark', true, 'dark'],
  ['"Dark" is not a theme: the light system decides', 'Dark', false, 'light'],
  ['nothing stored, dark system', null, true, 'dark'],
  ['nothing stored, light system', null, false, 'light'],
] as const

describe('initialTheme', () => {
  it.each(CASES)('%s', (_name, value, systemDark, expected) => {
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

// index.html applies the theme before the page's script has loaded, so that
// the first frame already has it; it must decide as initialTheme does.
describe('the first-frame theme script of index.html', () => {
  const html = readFileSync('index.html', 'utf8') // tests run from the project's root
  const code = /<script>([\s\S]*?)<\/script>/.exec(html)![1]
  const run = (storage: object, matchMedia: unknown) => {
    const root = document.createElement('html')
    new Function('localStorage', 'matchMedia', 'document', code)(storage, matchMedia, { documentElement: root })
    return root.classList.contains('dark') ? 'dark' : 'light'
  }

  it.each(CASES)('%s', (_name, value, systemDark, expected) => {
    expect(run(stored(value), prefers(systemDark))).toBe(expected)
  })

  it('takes the system when storage cannot be read, and light when media queries fail', () => {
    const broken = {
      getItem: () => {
        throw new Error('denied')
      },
    }
    expect(run(broken, prefers(true))).toBe('dark')
    expect(
      run(stored(null), () => {
        throw new Error('unsupported')
      }),
    ).toBe('light')
  })
})
