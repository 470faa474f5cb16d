// Start-up and memory of build/obrivo beside Chromium (app window, same
// dist/) under one X display. Start: exec until the settled login screen is on
// the display, found by comparing the display's frames with the login screen
// each program settles on; cold (a fresh profile) and warm (the profile of an
// earlier start). Memory of the whole process tree: PSS and distinct physical
// pages at the idle login screen, then 5 s and 10 s after signing in (cold
// runs). Runs alternate between the programs. Prints figures only.
import { mkdtempSync, rmSync, readFileSync } from 'node:fs'
import { tmpdir, cpus } from 'node:os'
import { join } from 'node:path'
import { performance } from 'node:perf_hooks'
import { differingBox, sameScreen, saveScreen, sleep, startDisplay } from './display.mjs'
import { treeMemory } from './memory.mjs'
import { launchChromium, launchObrivo, serveDist, stopTree } from './programs.mjs'

const root = join(import.meta.dirname, '../..')
const RUNS = Number(process.env.BENCH_RUNS ?? 10)
const HOLD_MS = 1000 // the login screen must stay on display this long to count as settled
const LEARN_MS = 3000 // the learnt login screen stayed put this long
const TIMEOUT_MS = 45000
const PASSWORD = process.env.OBRIVO_ADMIN_PASSWORD ?? 'kiwiq'

const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')
const newProfile = (name) => mkdtempSync(join(tmpdir(), `obrivo-bench-${name}-`))

/** Number of distinct colours in a frame, up to `enough`. */
function colours(frame, enough) {
  const px = new Uint32Array(frame.buffer, frame.byteOffset, frame.length >> 2)
  const seen = new Set()
  for (let i = 0; i < px.length && seen.size < enough; i += 7) seen.add(px[i] & 0xffffff)
  return seen.size
}

/**
 * Starts a program and waits until its screen has content (text brings many
 * colours; an empty page or a spinner few) and has stayed put for LEARN_MS:
 * its settled login screen.
 */
async function learnScreen(display, launch) {
  const { frames } = display
  const child = launch()
  const t0 = performance.now()
  let last = frames.grab()
  let since = t0
  for (;;) {
    await sleep(100)
    const frame = frames.grab()
    const now = performance.now()
    if (!sameScreen(frame, last, frames.width) || colours(frame, 64) < 64) {
      last = frame
      since = now
    } else if (now - since >= LEARN_MS) break
    if (now - t0 > 4 * TIMEOUT_MS) {
      await stopTree(child)
      throw new Error('the login screen did not settle')
    }
  }
  await stopTree(child)
  return last
}

/**
 * Starts a program and follows the display until its login screen (as
 * learnt) has stayed put for HOLD_MS.
 */
async function start(display, launch, reference) {
  const { frames } = display
  display.parkPointer()
  const blank = frames.grab()
  const frame = Buffer.allocUnsafe(blank.length)
  const t0 = performance.now()
  const child = launch()
  let mapped = null
  let since = null // when the login screen came on display
  for (;;) {
    frames.read(frame)
    const t = performance.now() - t0
    if (mapped === null && !frame.equals(blank)) mapped = t
    if (!sameScreen(frame, reference, frames.width)) since = null
    else if (since === null) since = t
    else if (t - since >= HOLD_MS) break
    if (t > TIMEOUT_MS || child.exitCode !== null) {
      await stopTree(child)
      if (process.env.BENCH_SCREENS) saveScreen(display, frame, join(process.env.BENCH_SCREENS, 'unsettled.png'))
      const diff = differingBox(frame, reference, frames.width)
      throw new Error(`no settled login screen after ${t.toFixed(0)} ms (exit ${child.exitCode}; differs from the learnt one: ${diff})`)
    }
    await sleep(3)
  }
  return { child, mapped, painted: since, screen: Buffer.from(frame) }
}

async function signInAndWatch(display, child, loginScreen) {
  const win = display.xdotool('search', '--onlyvisible', '--pid', String(child.pid)).trim().split('\n')[0]
  display.xdotool('windowfocus', '--sync', win)
  display.xdotool('type', '--delay', '10', 'admin')
  display.xdotool('key', 'Tab')
  display.xdotool('type', '--delay', '10', PASSWORD)
  const t0 = performance.now()
  display.xdotool('key', 'Return')
  const at = async (ms) => {
    await sleep(ms - (performance.now() - t0))
    return treeMemory(child.pid)
  }
  const after5 = await at(5000)
  const after10 = await at(10000)
  const signedIn = !sameScreen(display.frames.grab(), loginScreen, display.frames.width)
  return { after5, after10, signedIn }
}

async function run(display, program, mode, signIn) {
  const profile = mode === 'cold' ? newProfile(program.name) : program.warmProfile
  try {
    const s = await start(display, () => program.launch(profile), program.reference)
    const idle = treeMemory(s.child.pid)
    const after = signIn ? await signInAndWatch(display, s.child, s.screen) : null
    await stopTree(s.child)
    return { mapped: s.mapped, painted: s.painted, idle, ...after }
  } finally {
    if (mode === 'cold') rmSync(profile, { recursive: true, force: true })
  }
}

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b)
  const m = s.length >> 1
  return { min: s[0], med: s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2, max: s[s.length - 1] }
}
const fmt = (st, unit, scale = 1, digits = 0) =>
  ['min', 'med', 'max'].map((k) => (st[k] / scale).toFixed(digits).padStart(7)).join(' ') + ` ${unit}`

function perProcess(memories) {
  const kinds = new Map()
  for (const m of memories) {
    const sums = new Map()
    for (const p of m.processes) sums.set(p.kind, (sums.get(p.kind) ?? 0) + p.pss)
    for (const [k, v] of sums) kinds.set(k, [...(kinds.get(k) ?? []), v])
  }
  return [...kinds].map(([k, v]) => `      ${k.padEnd(34)} ${(stats(v).med / 1024).toFixed(1).padStart(7)} MiB PSS (median, in ${v.length} runs)`)
}

export async function benchStart() {
  const display = await startDisplay()
  // Another build may be compared: BENCH_EXE and BENCH_DIST name an executable and the dist/ it embeds.
  const exe = process.env.BENCH_EXE ?? join(root, 'build/obrivo')
  const server = await serveDist(process.env.BENCH_DIST ?? join(root, 'dist'))
  const url = `http://127.0.0.1:${server.address().port}/`
  const programs = [
    { name: 'obrivo', launch: (p) => launchObrivo(exe, display.display, p) },
    { name: 'chromium', launch: (p) => launchChromium(display.display, p, url) },
  ]
  const t = performance.now()
  console.log(`start and memory: ${RUNS} runs each, alternating; ${cpus().length} CPUs, load average ${load()}`)
  try {
    // Warm-up: learn each program's settled login screen and make its warm profile.
    for (const p of programs) {
      p.warmProfile = newProfile(`${p.name}-warm`)
      p.reference = await learnScreen(display, () => p.launch(p.warmProfile))
      if (process.env.BENCH_SCREENS) saveScreen(display, p.reference, join(process.env.BENCH_SCREENS, `${p.name}-login.png`))
      p.results = { cold: [], warm: [] }
    }
    for (let i = 0; i < RUNS; i++)
      for (const mode of ['cold', 'warm'])
        for (const p of programs) {
          // A run that never settles (a starved machine) is told and left out.
          try {
            p.results[mode].push(await run(display, p, mode, mode === 'cold'))
          } catch (e) {
            p.failed = (p.failed ?? 0) + 1
            console.log(`  ${p.name} ${mode} run ${i + 1} left out: ${e.message}`)
          }
        }

    const medians = {}
    for (const p of programs) {
      console.log(`${p.name}`)
      const m = (medians[p.name] = {})
      for (const mode of ['cold', 'warm']) {
        const rs = p.results[mode]
        const mapped = stats(rs.map((r) => r.mapped))
        const painted = stats(rs.map((r) => r.painted))
        m[mode] = painted.med
        console.log(`  ${mode}  window on display   ${fmt(mapped, 'ms')}   (min median max)`)
        console.log(`  ${mode}  login form painted  ${fmt(painted, 'ms')}`)
      }
      const cold = p.results.cold
      for (const [label, pick] of [
        ['login screen idle', (r) => r.idle],
        ['5 s after sign-in', (r) => r.after5],
        ['10 s after sign-in', (r) => r.after10],
      ]) {
        const mems = cold.map(pick)
        const pss = stats(mems.map((x) => x.pss))
        const distinct = stats(mems.map((x) => x.distinct))
        m[label] = { pss: pss.med, distinct: distinct.med }
        console.log(`  ${label.padEnd(19)} PSS ${fmt(pss, 'MiB', 1024, 1)}   distinct pages ${fmt(distinct, 'MiB', 1024, 1)}`)
        for (const line of perProcess(mems)) console.log(line)
      }
      if (p.failed) console.log(`  note: ${p.failed} runs left out (no settled login screen)`)
      const failed = cold.filter((r) => !r.signedIn).length
      if (failed) console.log(`  note: the screen did not change after signing in, in ${failed} of ${cold.length} runs`)
    }
    const [o, c] = [medians.obrivo, medians.chromium]
    const ratio = (a, b) => `${(a / b).toFixed(2)}x`
    console.log('ratios obrivo / chromium (medians)')
    console.log(`  start cold ${ratio(o.cold, c.cold)}   warm ${ratio(o.warm, c.warm)}   (target <= 0.6x)`)
    for (const label of ['login screen idle', '5 s after sign-in', '10 s after sign-in'])
      console.log(`  memory ${label.padEnd(19)} PSS ${ratio(o[label].pss, c[label].pss)}   distinct pages ${ratio(o[label].distinct, c[label].distinct)}   (target <= 0.5x)`)
    console.log(`load average after ${load()}; ${((performance.now() - t) / 1000).toFixed(0)} s`)
  } finally {
    server.close()
    display.stop()
    for (const p of programs) if (p.warmProfile) rmSync(p.warmProfile, { recursive: true, force: true })
  }
}
