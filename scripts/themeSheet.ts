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

function sourceFiles(dir: string): string[] {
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

/**
 * The style modules of the toolkit parts the page uses, each part before the
 * parts it contains, as the toolkit itself would load them.
 */
export function usedStyleModules(root: string, sourceDirs: string[]): string[] {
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
  const files = sourceDirs.flatMap((d) => sourceFiles(join(root, d))).sort()
  for (const f of files) for (const m of readFileSync(f, 'utf8').matchAll(TOOLKIT_IMPORT)) visit(m[1])
  return styles
}

interface StyleModule {
  getThemeStyleSheet(): string
  getCommonThemeStyleSheet(): string
}

const withoutTags = (markup: string) =>
  [...markup.matchAll(/<style[^>]*>([\s\S]*?)<\/style>/g)].map((m) => m[1]).join('\n')

/** The whole theme sheet for a preset and its options. */
export async function themeSheet(preset: object, options: object, root: string, sourceDirs: string[]): Promise<string> {
  // Imported as the page imports them, so that the styles read the theme set here.
  const load = async (specifier: string) => (await import(specifier)) as { default: StyleModule }
  const { Theme } = await import('@primeuix/styled')
  Theme.setTheme({ preset, options })
  const base = (await load('@primevue/core/base/style')).default
  const parts = [withoutTags(base.getCommonThemeStyleSheet()), withoutTags(base.getThemeStyleSheet())]
  for (const specifier of usedStyleModules(root, sourceDirs))
    parts.push(withoutTags((await load(specifier)).default.getThemeStyleSheet()))
  return parts.filter(Boolean).join('\n')
}

const ID = 'virtual:toolkit-theme.css'
const RESOLVED = '\0toolkit-theme.css'
const NO_STYLE = '\0toolkit-no-style'

/**
 * Serves the theme sheet as the module "virtual:toolkit-theme.css", and
 * leaves out of the page the style texts the toolkit would otherwise turn
 * into the same sheet at run time.
 */
export function toolkitTheme(opts: { preset: object; options: object; sourceDirs: string[] }): Plugin {
  let root = process.cwd()
  return {
    name: 'toolkit-theme',
    enforce: 'pre',
    configResolved(config) {
      root = config.root
    },
    resolveId: (id) => (id === ID ? RESOLVED : id.startsWith('@primeuix/styles/') ? NO_STYLE : null),
    async load(id) {
      if (id === NO_STYLE) return "export const style = ''"
      if (id !== RESOLVED) return null
      for (const dir of opts.sourceDirs) this.addWatchFile(join(root, dir))
      return themeSheet(opts.preset, opts.options, root, opts.sourceDirs)
    },
  }
}
