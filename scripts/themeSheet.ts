// The toolkit's theme as a static style sheet, made at build time: the
// preset's colour tokens (light, and dark under the dark-mode selector) and
// the style of every toolkit component the page uses, found by following the
// page's imports of the toolkit and the toolkit's own imports. The page then
// tells the toolkit to generate no theme of its own at run time.
import { existsSync, readFileSync, readdirSync } from 'node:fs'
import { dirname, join } from 'node:path'
import type { Plugin } from 'vite'

/** A toolkit module the page or the toolkit imports: a component, directive, icon or base. */
const TOOLKIT_IMPORT = /from\s*['"]((?:primevue|@primevue\/icons|@primevue\/core)\/[a-z]+)['"]/g

/** The page's source modules under a folder (tests left out). */
export function sourceFiles(dir: string): string[] {
  const out: string[] = []
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name)
    if (entry.isDirectory()) out.push(...sourceFiles(path))
    else if (/\.(vue|ts)$/.test(entry.name) && !/\.test\.ts$/.test(entry.name)) out.push(path)
  }
  return out
}

function moduleFile(specifier: string, root: string): string | null {
  const file = join(root, 'node_modules', specifier, 'index.mjs')
  return existsSync(file) ? file : null
}

/** A page module's static imports (`import … from`, `export … from`, bare `import '…'`); not `import()`. */
const STATIC_IMPORT = /^\s*(?:import|export)\s+(?:[^'"]*?\sfrom\s+)?['"]([^'"]+)['"]/gm

function pageModule(specifier: string, from: string): string | null {
  const base = join(dirname(from), specifier)
  for (const file of [base, `${base}.ts`, `${base}.vue`, join(base, 'index.ts')])
    if (/\.(vue|ts)$/.test(file) && existsSync(file)) return file
  return null
}

/**
 * The page's own modules that load with the entry: those it reaches through
 * static imports, not those behind an `import()` (the signed-in screens).
 */
export function entryFiles(root: string, entry: string): string[] {
  const seen = new Set<string>()
  const visit = (file: string) => {
    if (seen.has(file)) return
    seen.add(file)
    for (const m of readFileSync(file, 'utf8').matchAll(STATIC_IMPORT)) {
      if (!m[1].startsWith('.')) continue
      const next = pageModule(m[1], file)
      if (next) visit(next)
    }
  }
  visit(join(root, entry))
  return [...seen].sort()
}

/**
 * The style modules of the toolkit parts that the given page files use, each
 * part before the parts it contains, as the toolkit itself would load them.
 */
export function usedStyleModules(root: string, files: string[]): string[] {
  const seen = new Set<string>()
  const styles: string[] = []
  const visit = (specifier: string) => {
    if (seen.has(specifier)) return
    seen.add(specifier)
    const file = moduleFile(specifier, root)
    if (!file) return
    if (existsSync(join(dirname(file), 'style', 'index.mjs'))) styles.push(`${specifier}/style`)
    for (const m of readFileSync(file, 'utf8').matchAll(TOOLKIT_IMPORT)) visit(m[1])
  }
  for (const f of [...files].sort()) for (const m of readFileSync(f, 'utf8').matchAll(TOOLKIT_IMPORT)) visit(m[1])
  return styles
}

/**
 * The toolkit parts in two sheets: the entry's (the parts the entry's own
 * modules use: the sign-in screen's sheet) and the signed-in screens' (loaded
 * after it). Rules of equal specificity from different parts (an icon's size
 * beside a table's sort icon, say) take effect by their order, so the two
 * sheets one after the other must give every part the place it has in the
 * whole page's sheet: the screens' sheet holds everything from the first part
 * the entry does not use, repeating the few entry parts that come later.
 */
export function styleModulesByPath(
  root: string,
  sourceDirs: string[],
  entry: string,
): { entry: string[]; screens: string[] } {
  const atEntry = new Set(usedStyleModules(root, entryFiles(root, entry)))
  const all = usedStyleModules(
    root,
    sourceDirs.flatMap((d) => sourceFiles(join(root, d))),
  )
  const firstOther = all.findIndex((s) => !atEntry.has(s))
  return {
    entry: all.filter((s) => atEntry.has(s)),
    screens: firstOther < 0 ? [] : all.slice(firstOther),
  }
}

interface StyleModule {
  getThemeStyleSheet(): string
  getCommonThemeStyleSheet(): string
}

const withoutTags = (markup: string) =>
  [...markup.matchAll(/<style[^>]*>([\s\S]*?)<\/style>/g)].map((m) => m[1]).join('\n')

/** Sets the theme the toolkit's style modules read, and gives the text of each sheet part. */
async function styleTexts(preset: object, options: object) {
  // Imported as the page imports them, so that the styles read the theme set here.
  const load = async (specifier: string) => (await import(specifier)) as { default: StyleModule }
  const { Theme } = await import('@primeuix/styled')
  Theme.setTheme({ preset, options })
  return {
    /** Tokens (light and dark), global variables and styles, and the toolkit's base style. */
    async common() {
      const base = (await load('@primevue/core/base/style')).default
      return [withoutTags(base.getCommonThemeStyleSheet()), withoutTags(base.getThemeStyleSheet())]
    },
    async parts(specifiers: string[]) {
      const out: string[] = []
      for (const specifier of specifiers) out.push(withoutTags((await load(specifier)).default.getThemeStyleSheet()))
      return out
    },
  }
}

export interface ThemeOptions {
  preset: object
  options: object
  /** Folders of the page's modules. */
  sourceDirs: string[]
  /** The page's entry module. */
  entry: string
}

/**
 * One of the two sheets: "entry", the tokens and base with the parts the
 * entry's modules use; "screens", the parts that load with the signed-in screens.
 */
export async function themeSheet(which: 'entry' | 'screens', opts: ThemeOptions, root: string): Promise<string> {
  const texts = await styleTexts(opts.preset, opts.options)
  const split = styleModulesByPath(root, opts.sourceDirs, opts.entry)
  const parts =
    which === 'entry'
      ? [...(await texts.common()), ...(await texts.parts(split.entry))]
      : await texts.parts(split.screens)
  return parts.filter(Boolean).join('\n')
}

const ENTRY_ID = 'virtual:toolkit-theme.css'
const SCREENS_ID = 'virtual:toolkit-theme-screens.css'
const RESOLVED = { [ENTRY_ID]: '\0toolkit-theme.css', [SCREENS_ID]: '\0toolkit-theme-screens.css' }
const NO_STYLE = '\0toolkit-no-style'

/**
 * Serves the theme as two style sheets: "virtual:toolkit-theme.css" for what
 * loads with the entry (`entry`, a page module) and
 * "virtual:toolkit-theme-screens.css" (also as text, with "?inline") for the
 * parts that load with the signed-in screens; and leaves out of the page the
 * style texts the toolkit would otherwise turn into the same sheets at run time.
 */
export function toolkitTheme(opts: ThemeOptions): Plugin {
  let root = process.cwd()
  return {
    name: 'toolkit-theme',
    enforce: 'pre',
    configResolved(config) {
      root = config.root
    },
    resolveId(id) {
      const [path, query] = id.split('?')
      if (path === ENTRY_ID || path === SCREENS_ID) return RESOLVED[path] + (query ? `?${query}` : '')
      return id.startsWith('@primeuix/styles/') ? NO_STYLE : null
    },
    async load(fullId) {
      if (fullId === NO_STYLE) return "export const style = ''"
      const id = fullId.split('?')[0]
      if (id !== RESOLVED[ENTRY_ID] && id !== RESOLVED[SCREENS_ID]) return null
      for (const dir of opts.sourceDirs) this.addWatchFile(join(root, dir))
      return themeSheet(id === RESOLVED[ENTRY_ID] ? 'entry' : 'screens', opts, root)
    },
  }
}
