// The first frames of build/obrivo's window, from exec: every distinct frame
// on the display during the first seconds, with its time, saved as PNG, and
// whether it is a light or a dark frame. Shows whether a user who chose the
// dark theme (or whose system prefers it) ever sees a light frame.
//
//   node bench/host/first-frames.mjs [--stored dark|light] [--system dark] [--out DIR] [--seconds N]
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { parseArgs } from 'node:util'
import { performance } from 'node:perf_hooks'
import { saveScreen, sleep, startDisplay } from './display.mjs'
import { launchObrivo, stopTree } from './programs.mjs'

const root = join(import.meta.dirname, '../..')
const exe = join(root, 'build/obrivo')

/** Share of the window's pixels that are bright, the window being what differs from the empty display. */
export function brightShare(frame, blank) {
  const a = new Uint32Array(frame.buffer, frame.byteOffset, frame.length >> 2)
  const b = new Uint32Array(blank.buffer, blank.byteOffset, blank.length >> 2)
  let window = 0
  let bright = 0
  for (let i = 0; i < a.length; i++) {
    const p = a[i]
    const r = (p >> 16) & 255, g = (p >> 8) & 255, bl = p & 255
    if (p === b[i] && r + g + bl === 0) continue // the empty display
    window++
    if (0.2126 * r + 0.7152 * g + 0.0722 * bl > 160) bright++
  }
  return window ? bright / window : 0
}

/**
 * Stores the theme choice in a profile by choosing it on the login screen,
 * clicking until the window shows it. Choosing the option already shown stores
 * nothing, so the system is made to prefer the other theme meanwhile.
 */
async function storeTheme(display, profile, theme) {
  const blank = display.frames.grab()
  const child = launchObrivo(exe, display.display, profile, theme === 'light' ? DARK_SYSTEM : {})
  try {
    const [x, y] = OPTION_IN_WINDOW[theme]
    for (const t0 = performance.now(); performance.now() - t0 < 30_000; await sleep(500)) {
      let win
      try {
        win = display.xdotool('search', '--onlyvisible', '--pid', String(child.pid)).trim().split('\n')[0]
      } catch {
        continue // no window yet
      }
      display.xdotool('mousemove', '--window', win, String(x), String(y), 'click', '1')
      display.parkPointer()
      await sleep(500)
      if (themeOf(brightShare(display.frames.grab(), blank)) === theme) {
        await sleep(500) // the choice is written as it is shown
        return
      }
    }
    throw new Error(`could not choose the ${theme} theme on the login screen`)
  } finally {
    await stopTree(child)
  }
}

/**
 * Whether the window shows a drawn screen rather than a plain surface: text and
 * pictures give it many colours, an empty window a handful.
 */
export function hasContent(frame, blank) {
  const a = new Uint32Array(frame.buffer, frame.byteOffset, frame.length >> 2)
  const b = new Uint32Array(blank.buffer, blank.byteOffset, blank.length >> 2)
  const colours = new Set()
  for (let i = 0; i < a.length && colours.size < CONTENT_COLOURS; i++) {
    if (a[i] !== b[i]) colours.add(a[i] & 0xffffff)
  }
  return colours.size >= CONTENT_COLOURS
}
const CONTENT_COLOURS = 32

export const themeOf = (share) => (share > 0.3 ? 'light' : 'dark')

/** The frames shown in the other theme than the one the page opens in. */
export function framesInOtherTheme(rows, { stored, system }) {
  const expected = stored ?? (system === 'dark' ? 'dark' : 'light')
  return { expected, wrong: rows.filter((r) => themeOf(r.share) !== expected) }
}

// Where each option of the login screen's theme choice sits in the 1280 x 800 window.
const OPTION_IN_WINDOW = { light: [665, 570], dark: [755, 570] }

const DARK_SYSTEM = { GTK_THEME: 'Adwaita:dark' }

/**
 * Every distinct frame from exec for `seconds`, or, with `quietMs`, until a
 * drawn screen has stayed unchanged that long (`seconds` then bounds the wait).
 * Each row tells whether its frame shows a drawn screen (`content`).
 */
export async function firstFrames({ stored, system, out, seconds = 8, quietMs }) {
  const display = await startDisplay()
  const profile = mkdtempSync(join(tmpdir(), 'obrivo-frames-'))
  try {
    if (stored) await storeTheme(display, profile, stored)
    const env = system === 'dark' ? DARK_SYSTEM : {}
    const blank = display.frames.grab()
    let last = blank
    const frames = []
    const t0 = performance.now()
    const child = launchObrivo(exe, display.display, profile, env)
    let drawnSince = null
    while (performance.now() - t0 < seconds * 1000) {
      const f = display.frames.grab()
      const t = performance.now() - t0
      if (!f.equals(last)) {
        frames.push({ t, frame: f })
        last = f
        drawnSince = quietMs !== undefined && hasContent(f, blank) ? t : null
      } else if (drawnSince !== null && t - drawnSince >= quietMs) {
        break
      }
      await sleep(2)
    }
    await stopTree(child)
    const rows = frames.map(({ t, frame }, i) => {
      const share = brightShare(frame, blank)
      const content = hasContent(frame, blank)
      if (out) saveScreen(display, frame, join(out, `frame-${String(i).padStart(2, '0')}-${t.toFixed(0)}ms.png`))
      return { t, share, content }
    })
    return rows
  } finally {
    display.stop()
    rmSync(profile, { recursive: true, force: true })
  }
}

if (import.meta.main || process.argv[1] === import.meta.filename) {
  const { values } = parseArgs({
    options: { stored: { type: 'string' }, system: { type: 'string' }, out: { type: 'string' }, seconds: { type: 'string' } },
  })
  const rows = await firstFrames({ ...values, seconds: Number(values.seconds ?? 8) })
  console.log(`first frames of the window (stored theme ${values.stored ?? 'none'}, system ${values.system ?? 'light'})`)
  for (const r of rows) console.log(`  ${r.t.toFixed(0).padStart(6)} ms  bright ${(r.share * 100).toFixed(0).padStart(3)} %  ${themeOf(r.share) === 'light' ? 'LIGHT' : 'dark'}`)
  const { expected, wrong } = framesInOtherTheme(rows, values)
  console.log(`  frames in the other theme than the page's ${expected}: ${wrong.length} of ${rows.length}` +
    (wrong.length ? `, the first at ${wrong[0].t.toFixed(0)} ms, the last at ${wrong.at(-1).t.toFixed(0)} ms` : ''))
}
