// The page's colour theme: which one to start with and how it shows on the
// document. Kept free of Vue so that start-up can apply it before the first
// frame is drawn.

export type Theme = 'light' | 'dark'

export const THEME_KEY = 'quadrilo:theme'

type ThemeStorage = Pick<Storage, 'getItem'>
type MatchMedia = (query: string) => { matches: boolean }

function defaultStorage(): ThemeStorage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage
  } catch {
    return null
  }
}

function defaultMatchMedia(): MatchMedia | null {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function' ? (q) => window.matchMedia(q) : null
}

/**
 * The stored theme when it is exactly "light" or "dark"; otherwise the
 * system's colour-scheme preference; "light" when neither answers.
 */
export function initialTheme(
  storage: ThemeStorage | null = defaultStorage(),
  matchMedia: MatchMedia | null = defaultMatchMedia(),
): Theme {
  let stored: string | null
  try {
    stored = storage?.getItem(THEME_KEY) ?? null
  } catch {
    stored = null
  }
  if (stored === 'light' || stored === 'dark') return stored
  try {
    if (matchMedia?.('(prefers-color-scheme: dark)').matches) return 'dark'
  } catch {
    // A web view that cannot answer media queries gets the light theme.
  }
  return 'light'
}

/** Shows the theme as the class "dark" on the document's root element. */
export function applyTheme(theme: Theme, root: Element = document.documentElement): void {
  root.classList.toggle('dark', theme === 'dark')
}
