// Every interaction of the workspace in the real window (build/obrivo under
// WebKitWebDriver) and in Chromium showing the same dist/, side by side on one
// X display, with 100, 2 000 and 10 000 steps in the document (100, 500 and
// 2 000 of them in the open project): from the real input event to the screen
// settled, the data service's 80 ms included where the action calls it.
// Prints min / median / max of the runs with the machine's load, then where
// the time goes (the page's own phase timing, in separate runs). Needs
// build/obrivo and dist/; asserts nothing.
//
// BENCH_RUNS (default 8) and BENCH_PROFILE_RUNS (default 3) set the runs;
// BENCH_SIZES (say "10000") keeps some of the sizes.
import { fileURLToPath } from 'node:url'
import { loadavg } from 'node:os'
import { afterAll, beforeAll, it } from 'vitest'
import { startPreview, type PreviewServer } from '../e2e/browser/server'
import { startDisplay, type Display } from '../e2e/host/harness'
import { ACTIONS, runActions, type Action } from './interactions/actions'
import { interactionDoc } from './interactions/document'
import { openChromium, openWebKit, type Program, type Settled } from './interactions/programs'

const SIZES = [
  { total: 100, open: 100 },
  { total: 2000, open: 500 },
  { total: 10000, open: 2000 },
].filter((s) => !process.env.BENCH_SIZES || process.env.BENCH_SIZES.split(',').includes(String(s.total)))
const RUNS = Number(process.env.BENCH_RUNS ?? 8)
const PROFILE_RUNS = Number(process.env.BENCH_PROFILE_RUNS ?? 3)
const PHASES = ['check', 'read', 'operation', 'save', 'store', 'render', 'layout', 'frame'] as const

let server: PreviewServer
let display: Display
const programs: Program[] = []

beforeAll(async () => {
  server = await startPreview(fileURLToPath(new URL('..', import.meta.url)))
  display = await startDisplay()
  programs.push(await openWebKit(display), await openChromium(display, server.url))
}, 180_000)
afterAll(async () => {
  for (const p of programs) await p.close().catch(() => undefined)
  await display?.stop()
  server?.stop()
})

interface Sample {
  ms: number
  load: number
}
type Key = `${Action} ${number} ${string}`
const timed = new Map<Key, Sample[]>()
const profiled = new Map<Key, { ms: number; phases: Record<string, number> }[]>()
const errors: string[] = []

const load1 = () => loadavg()[0]
const sorted = (xs: number[]) => [...xs].sort((a, b) => a - b)
const median = (xs: number[]) => sorted(xs)[Math.floor(xs.length / 2)]
const f0 = (x: number) => x.toFixed(0)

function collect<T>(map: Map<Key, T[]>, key: Key, value: T) {
  map.set(key, [...(map.get(key) ?? []), value])
}

function recorder(size: number, program: string, into: 'timed' | 'profiled') {
  return (action: Action, r: Settled) => {
    const key: Key = `${action} ${size} ${program}`
    if (r.ms === undefined) {
      errors.push(`${key}: ${r.error}`)
      return
    }
    if (into === 'timed') collect(timed, key, { ms: r.ms, load: load1() })
    else collect(profiled, key, { ms: r.ms, phases: r.phases ?? {} })
  }
}

function cell(samples: Sample[] | undefined): string {
  if (!samples?.length) return 'no figure'
  const ms = sorted(samples.map((s) => s.ms))
  return `${f0(ms[0])}–${f0(median(ms))}–${f0(ms.at(-1)!)}`
}

function loads(samples: Sample[]): string {
  const l = sorted(samples.map((s) => s.load))
  return `${l[0].toFixed(1)}–${l.at(-1)!.toFixed(1)}`
}

function printTable() {
  const lines = [
    '',
    `Interactions, input → screen settled, ms as min–median–max of ${RUNS} runs: obrivo (real window) / Chromium (same dist/), ` +
      `median ratio, 1-minute load during the runs (${programs.length} programs, 1280 × 800)`,
  ]
  for (const { total, open } of SIZES) {
    lines.push(
      `${total.toLocaleString('en-US')} steps in the document, ${open.toLocaleString('en-US')} in the open project:`,
    )
    for (const [action, label] of ACTIONS) {
      const o = timed.get(`${action} ${total} obrivo`)
      const c = timed.get(`${action} ${total} Chromium`)
      const ratio =
        o?.length && c?.length ? `${(median(o.map((s) => s.ms)) / median(c.map((s) => s.ms))).toFixed(2)}×` : '–'
      const all = [...(o ?? []), ...(c ?? [])]
      lines.push(
        `  ${label.padEnd(46)} ${cell(o).padStart(14)} / ${cell(c).padEnd(14)} ${ratio.padStart(6)}  load ${all.length ? loads(all) : '–'}`,
      )
    }
  }
  lines.push(
    '',
    `Where the time goes (medians of ${PROFILE_RUNS} profiled runs, ms): ${PHASES.join(', ')}, the rest (waiting: the 80 ms, idle, frames) and the total`,
  )
  for (const { total } of SIZES) {
    lines.push(`${total.toLocaleString('en-US')} steps:`)
    for (const [action, label] of ACTIONS) {
      for (const p of programs) {
        const runs = profiled.get(`${action} ${total} ${p.name}`)
        if (!runs?.length) continue
        const phase = (k: string) => median(runs.map((r) => r.phases[k] ?? 0))
        const parts = PHASES.map((k) => `${k} ${f0(phase(k))}`)
        const sum = PHASES.reduce((n, k) => n + phase(k), 0)
        const whole = median(runs.map((r) => r.ms))
        lines.push(
          `  ${label.padEnd(46)} ${p.name.padEnd(8)} ${parts.join(', ')}, rest ${f0(whole - sum)}, total ${f0(whole)}`,
        )
      }
    }
  }
  if (errors.length) lines.push('', 'Runs that did not settle:', ...errors.map((e) => `  ${e}`))
  console.log(lines.join('\n') + '\n')
}

it('prints the time of each interaction in the real window and in Chromium at 100, 2 000 and 10 000 steps', async () => {
  for (const { total, open } of SIZES) {
    const doc = JSON.stringify(await interactionDoc(total, open))
    for (const p of programs) await runActions(p, doc, RUNS, false, recorder(total, p.name, 'timed'))
    for (const p of programs) await runActions(p, doc, PROFILE_RUNS, true, recorder(total, p.name, 'profiled'))
    printTable()
  }
}, 3_600_000)
