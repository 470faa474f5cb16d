// Contrast between two colours as WCAG 2 measures it, with the colours read
// from the page's style sheets: the custom properties of the root (and, for
// the dark theme, of ".dark" on top of them), followed through var() with
// its fallback and color-mix() in sRGB, and translucent colours laid over
// what lies beneath them.

/** Red, green and blue from 0 to 255, and opacity from 0 to 1. */
export interface Rgba {
  r: number
  g: number
  b: number
  a: number
}

const NAMED: Record<string, Rgba> = {
  transparent: { r: 0, g: 0, b: 0, a: 0 },
  white: { r: 255, g: 255, b: 255, a: 1 },
  black: { r: 0, g: 0, b: 0, a: 1 },
}

/** The custom properties a theme defines: the root's, and the dark theme's over them. */
export function themeVariables(sheets: readonly string[], theme: 'light' | 'dark'): Map<string, string> {
  const vars = new Map<string, string>()
  const take = (selectors: (s: string) => boolean) => {
    for (const sheet of sheets) {
      const text = sheet.replace(/\/\*[\s\S]*?\*\//g, '')
      for (const rule of text.matchAll(/([^{}]+)\{([^{}]*)\}/g)) {
        if (!selectors(rule[1].replace(/\s+/g, ''))) continue
        for (const decl of rule[2].matchAll(/(--[\w-]+)\s*:\s*([^;]*)/g)) vars.set(decl[1], decl[2].trim())
      }
    }
  }
  take((s) => s === ':root' || s === ':root,:host')
  if (theme === 'dark') take((s) => s === '.dark' || s === ':root.dark')
  return vars
}

/** Splits at the commas that are not inside parentheses. */
function args(text: string): string[] {
  const out: string[] = []
  let depth = 0
  let from = 0
  for (let i = 0; i < text.length; i++) {
    if (text[i] === '(') depth++
    else if (text[i] === ')') depth--
    else if (text[i] === ',' && depth === 0) {
      out.push(text.slice(from, i).trim())
      from = i + 1
    }
  }
  out.push(text.slice(from).trim())
  return out
}

/** The text inside the parentheses of a call that spans the whole value, or null. */
function call(value: string, name: string): string | null {
  const v = value.trim()
  if (!v.startsWith(`${name}(`) || !v.endsWith(')')) return null
  return v.slice(name.length + 1, -1)
}

function hex(text: string): Rgba | null {
  const m = /^#([0-9a-f]{3}|[0-9a-f]{6}|[0-9a-f]{8})$/i.exec(text)
  if (!m) return null
  const digits = m[1].length === 3 ? [...m[1]].map((d) => d + d).join('') : m[1]
  const at = (i: number) => parseInt(digits.slice(i, i + 2), 16)
  return { r: at(0), g: at(2), b: at(4), a: digits.length === 8 ? at(6) / 255 : 1 }
}

/** A colour value of the given theme's variables; throws on what it cannot read. */
export function resolveColor(value: string, vars: Map<string, string>, seen: string[] = []): Rgba {
  const v = value.trim()
  const named = NAMED[v.toLowerCase()]
  if (named) return named
  const fromHex = hex(v)
  if (fromHex) return fromHex
  const varArgs = call(v, 'var')
  if (varArgs !== null) {
    const [name, fallback] = args(varArgs)
    if (seen.includes(name)) throw new Error(`circular ${name}`)
    const defined = vars.get(name)
    if (defined !== undefined) return resolveColor(defined, vars, [...seen, name])
    if (fallback !== undefined) return resolveColor(fallback, vars, seen)
    throw new Error(`undefined ${name}`)
  }
  const rgb = call(v, 'rgba') ?? call(v, 'rgb')
  if (rgb !== null) {
    const [r, g, b, a = '1'] = rgb.split(/[\s,/]+/).filter(Boolean)
    return { r: Number(r), g: Number(g), b: Number(b), a: a.endsWith('%') ? parseFloat(a) / 100 : Number(a) }
  }
  const mix = call(v, 'color-mix')
  if (mix !== null) {
    const [space, ...parts] = args(mix)
    if (space !== 'in srgb' || parts.length !== 2) throw new Error(`unsupported ${v}`)
    const read = (part: string) => {
      const m = /^(.*?)(?:\s+([\d.]+)%)?$/.exec(part)!
      return { colour: resolveColor(m[1], vars, seen), pct: m[2] === undefined ? null : Number(m[2]) / 100 }
    }
    const [a, b] = parts.map(read)
    const pa = a.pct ?? (b.pct === null ? 0.5 : 1 - b.pct)
    return mixSrgb(a.colour, b.colour, pa)
  }
  throw new Error(`unsupported colour ${v}`)
}

/** color-mix in sRGB: premultiplied by opacity, as browsers do. */
function mixSrgb(a: Rgba, b: Rgba, pa: number): Rgba {
  const pb = 1 - pa
  const alpha = a.a * pa + b.a * pb
  if (alpha === 0) return { r: 0, g: 0, b: 0, a: 0 }
  const ch = (x: number, y: number) => (x * a.a * pa + y * b.a * pb) / alpha
  return { r: ch(a.r, b.r), g: ch(a.g, b.g), b: ch(a.b, b.b), a: alpha }
}

/** Colours laid one over another, the bottom one first; the result is opaque over white. */
export function layered(colours: readonly Rgba[]): Rgba {
  let out: Rgba = NAMED.white
  for (const c of colours) out = mixSrgb({ ...c, a: 1 }, out, c.a)
  return { ...out, a: 1 }
}

function luminance(c: Rgba): number {
  const lin = (v: number) => {
    const s = v / 255
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4
  }
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
}

/** WCAG 2 contrast ratio of two opaque colours, from 1 to 21. */
export function contrastRatio(a: Rgba, b: Rgba): number {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x)
  return (hi + 0.05) / (lo + 0.05)
}
