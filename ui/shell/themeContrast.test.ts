// @vitest-environment node
import { readFileSync } from 'node:fs'
import { fileURLToPath } from 'node:url'
import { beforeAll, describe, expect, it } from 'vitest'
import { themeSheet, type ThemeOptions } from '../../scripts/themeSheet'
import { DARK_MODE_SELECTOR, ObrivoPreset } from './preset'
import { contrastRatio, layered, resolveColor, themeVariables } from './themeContrast'

const root = fileURLToPath(new URL('../..', import.meta.url))

describe('resolveColor and contrastRatio', () => {
  const vars = new Map([
    ['--a', '#ffffff'],
    ['--b', 'var(--a)'],
    ['--tint', 'color-mix(in srgb, #000000 50%, transparent)'],
  ])
  it.each([
    ['#fff', '#000', 21],
    ['var(--b)', '#000000', 21],
    ['var(--missing, #000)', 'white', 21],
    ['#10b981', '#ffffff', 2.54],
    ['#047857', '#ffffff', 5.48],
  ])('%s against %s: %f', (a, b, ratio) => {
    expect(contrastRatio(resolveColor(a, vars), resolveColor(b, vars))).toBeCloseTo(ratio, 2)
  })

  it('lays a translucent colour over the one beneath', () => {
    const grey = layered([resolveColor('#ffffff', vars), resolveColor('var(--tint)', vars)])
    expect(grey.r).toBeCloseTo(127.5)
    expect(grey.a).toBe(1)
  })

  it('refuses what it cannot read rather than guessing', () => {
    expect(() => resolveColor('var(--nothing)', vars)).toThrow(/--nothing/)
    expect(() => resolveColor('hsl(0 0% 0%)', vars)).toThrow(/unsupported/)
  })
})

// Every text the page draws on a coloured surface, as a foreground and the
// layers under it (bottom first), read from the theme the page is built with.
const TEXT_PAIRS: [name: string, fg: string, layers: string[]][] = [
  ['page text', '--app-text', ['--app-page-bg']],
  ['muted text on a card', '--app-text-muted', ['--app-content-bg']],
  ['muted text on the page', '--app-text-muted', ['--app-page-bg']],
  ['muted text on the side bar', '--app-text-muted-on-block', ['--app-sidebar-bg']],
  ['muted text on a chip or the user box', '--app-text-muted-on-block', ['--app-chip-bg']],
  ['primary button', '--p-button-primary-color', ['--p-button-primary-background']],
  ['primary button, hovered', '--p-button-primary-hover-color', ['--p-button-primary-hover-background']],
  ['danger button', '--p-button-danger-color', ['--p-button-danger-background']],
  ['link button', '--p-button-link-color', ['--app-content-bg']],
  ['text button', '--p-button-text-primary-color', ['--app-content-bg']],
  ['active side-bar entry, progress badge', '--app-primary-contrast', ['--app-primary-fill']],
  ['primary text on a card', '--app-primary-text', ['--app-content-bg']],
  ['primary text on the side bar', '--app-primary-text', ['--app-sidebar-bg']],
  ['selected option', '--app-highlight-color', ['--app-content-bg', '--app-highlight-bg']],
  ['option not chosen in a segmented switch', '--p-togglebutton-color', ['--p-togglebutton-background']],
  ['"A fazer" pill', '--app-status-todo-text', ['--app-content-bg', '--app-status-todo-bg']],
  ['"Em andamento" pill', '--app-status-doing-text', ['--app-content-bg', 'doing-tint']],
  ['"Concluída" pill', '--app-status-done-text', ['--app-content-bg', 'done-tint']],
  ['"Sem datas" heading', '--app-missing-date-text', ['--app-page-bg']],
  ['"Sem datas" count', '#ffffff', ['--app-missing-date-fill']],
  ['Gantt tick label', '--app-text-muted', ['--app-raised-bg']],
  ['bar to do', '--app-bar-text', ['--app-bar-todo']],
  ['bar in progress', '--app-bar-doing-text', ['--app-bar-doing']],
  ['bar done', '--app-bar-text', ['--app-bar-done']],
  ['bar done, on a stripe', '--app-bar-text', ['--app-bar-done', '--app-bar-done-stripe']],
  ['bar on time', '--app-bar-text', ['--app-bar-green']],
  ['bar running late', '--app-bar-yellow-text', ['--app-bar-yellow']],
  ['bar overdue', '--app-bar-text', ['--app-bar-red']],
]

// The focus ring needs 3:1 against what it is drawn on.
const RING_PAIRS: [name: string, bg: string][] = [
  ['on the page', '--app-page-bg'],
  ['on a card', '--app-content-bg'],
  ['on the side bar', '--app-sidebar-bg'],
]

describe.each(['light', 'dark'] as const)('contrast in the %s theme', (theme) => {
  let vars: Map<string, string>
  beforeAll(async () => {
    const opts: ThemeOptions = {
      preset: ObrivoPreset,
      options: { darkModeSelector: DARK_MODE_SELECTOR },
      sourceDirs: ['ui'],
      entry: 'ui/shell/main.ts',
    }
    const sheets = [
      await themeSheet('entry', opts, root),
      await themeSheet('screens', opts, root),
      readFileSync(`${root}/ui/shell/styles.css`, 'utf8'),
    ]
    vars = themeVariables(sheets, theme)
    vars.set('doing-tint', 'color-mix(in srgb, var(--app-amber-500) 22%, transparent)')
    vars.set('done-tint', 'color-mix(in srgb, var(--app-green-500) 22%, transparent)')
  }, 60_000)

  const colour = (token: string) =>
    resolveColor(token.startsWith('--') ? `var(${token})` : `var(${token}, ${token})`, vars)

  it.each(TEXT_PAIRS)('%s reads at 4.5:1 or more', (_name, fg, layers) => {
    const bg = layered(layers.map(colour))
    const text = layered([bg, colour(fg)])
    expect(contrastRatio(text, bg)).toBeGreaterThanOrEqual(4.5)
  })

  it.each(RING_PAIRS)('the focus ring stands out %s at 3:1 or more', (_name, bg) => {
    expect(contrastRatio(colour('--app-focus-ring-color'), layered([colour(bg)]))).toBeGreaterThanOrEqual(3)
  })
})
