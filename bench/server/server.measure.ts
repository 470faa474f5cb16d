// The team server's figures, printed as one table; nothing here asserts a
// time. A private cluster holds the benchmarks' large document (10 000 steps,
// one project of 2 000; imported with `obrivo-server import`), the Release
// server runs over it with its default settings, and every call goes to
// 127.0.0.1 from this process (or from wrk for the mix), so client, server and
// PostgreSQL share this machine's processors: the load average is printed
// beside each part. Run by bench/server/run.
import { spawn } from 'node:child_process'
import { pbkdf2Sync } from 'node:crypto'
import { availableParallelism, loadavg } from 'node:os'
import { afterAll, beforeAll, it } from 'vitest'
import { ADMIN, PROJECT_ID } from '../../e2e/browser/projectFixture'
import { interactionDoc } from '../interactions/document'
import { caller, concurrently, median, otherStatuses, percentile, type Call, type Run } from './calls'
import { getProjectFloor } from './floor'
import { runMix, wrkMs } from './mix'
import {
  clusterPids,
  cpuMs,
  fsyncFigure,
  importDocument,
  psql,
  startCluster,
  startServer,
  stopCluster,
  type Server,
} from './setting'

const GET_RUNS = Number(process.env.BENCH_GET_RUNS ?? 200)
const MIX_SECONDS = Number(process.env.BENCH_MIX_SECONDS ?? 30)
const LEVELS = [1, 8, 64]
const FLOOD = 1000

let url = ''
let server: Server | undefined
let fsync: ReturnType<typeof fsyncFigure>

beforeAll(async () => {
  fsync = fsyncFigure()
  url = startCluster()
  importDocument(url, JSON.stringify(await interactionDoc(10_000, 2_000)))
  server = await startServer(url)
}, 300_000)

afterAll(async () => {
  await server?.stop()
  stopCluster()
})

interface Row {
  part: string
  measure: string
  figure: string
  beside?: string
}
const rows: Row[] = []
const add = (part: string, measure: string, figure: string, beside = '') => {
  if (part !== rows.at(-1)?.part) console.log(`server bench: ${part} (load ${load()})`)
  rows.push({ part, measure, figure, beside })
}

const f1 = (x: number) => (Number.isFinite(x) ? x.toFixed(1) : '—')
const f2 = (x: number) => (Number.isFinite(x) ? x.toFixed(2) : '—')
const load = () => loadavg()[0].toFixed(2)
const random = <T>(xs: T[]) => xs[Math.floor(Math.random() * xs.length)]
const STATUSES = ['todo', 'doing', 'done']

function latencies(run: Run): string {
  const errors = run.errors ? `, ${run.errors} errors (${otherStatuses(run)})` : ', 0 errors'
  return `median ${f2(median(run.ms))} ms, p99 ${f2(percentile(run.ms, 99))} ms${errors}`
}

/**
 * bench/server/flood.mjs: `count` wrong sign-ins in a row, as a Run (429
 * counts as answered), and `meanwhile` started once the process is up, so that
 * its start-up is not measured.
 */
async function floodFromChild<T>(
  base: string,
  count: number,
  username: string,
  meanwhile: () => Promise<T>,
): Promise<[Run, Promise<T>]> {
  const script = new URL('./flood.mjs', import.meta.url).pathname
  const child = spawn(process.execPath, [script, base, String(count), username], { stdio: ['pipe', 'pipe', 'inherit'] })
  let out = ''
  const ended = new Promise<void>((resolve, reject) => {
    child.on('error', reject)
    child.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`flood.mjs failed (${code})`))))
  })
  await new Promise<void>((resolve) =>
    child.stdout.on('data', (d) => {
      out += d
      if (out.startsWith('ready\n')) resolve()
    }),
  )
  const other = meanwhile()
  child.stdin.end('go\n')
  await ended
  const { answers, wallMs } = JSON.parse(out.slice('ready\n'.length)) as {
    answers: { status: number; ms: number }[]
    wallMs: number
  }
  const run: Run = { ms: [], byOperation: new Map(), errors: 0, statuses: new Map(), wallMs }
  for (const a of answers) {
    run.statuses.set(a.status, (run.statuses.get(a.status) ?? 0) + 1)
    if (a.status === 429) run.ms.push(a.ms)
    else run.errors++
  }
  return [run, other]
}

/** The processor time the server and PostgreSQL spent on `action`, in ms per `calls()`. */
async function withCpu<T>(action: () => Promise<T>, calls: (result: T) => number) {
  const before = clusterPids(url)
  const server0 = cpuMs([server!.pid])
  const db0 = cpuMs(before)
  const result = await action()
  const db1 = cpuMs([...new Set([...before, ...clusterPids(url)])])
  const n = calls(result)
  const cpu = `CPU/call: server ${f2((cpuMs([server!.pid]) - server0) / n)} ms, PostgreSQL ${f2((db1 - db0) / n)} ms`
  return { result, cpu }
}

function print(header: string) {
  const widths = (['part', 'measure', 'figure'] as const).map((k) =>
    Math.max(k.length, ...rows.map((r) => r[k].length)),
  )
  const line = (r: Row) =>
    [r.part.padEnd(widths[0]), r.measure.padEnd(widths[1]), r.figure.padEnd(widths[2]), r.beside ?? '']
      .join(' | ')
      .trimEnd()
  console.log(`\n${header}\n`)
  console.log(line({ part: 'part', measure: 'measure', figure: 'figure', beside: 'beside it' }))
  console.log(line({ part: '-'.repeat(widths[0]), measure: '-'.repeat(widths[1]), figure: '-'.repeat(widths[2]) }))
  let last = ''
  for (const r of rows) {
    console.log(line({ ...r, part: r.part === last ? '' : r.part }))
    last = r.part
  }
}

it('team server: latency, throughput, sign-in cost and memory', async () => {
  const base = server!.baseUrl
  const started = load()
  const me = caller(base)
  const signIn = await me.call('login', [{ username: ADMIN.username, password: ADMIN.password }])
  if (signIn.status !== 200) throw new Error(`sign-in failed: ${signIn.status} ${signIn.body}`)
  const token: string = JSON.parse(signIn.body).token
  const get = async (operation: string, args: unknown[]) => {
    const a = await me.call(operation, args, token)
    if (a.status !== 200) throw new Error(`${operation}: ${a.status} ${a.body}`)
    return JSON.parse(a.body)
  }

  // The data: the 2 000-step project, and the running 100-step projects with their steps.
  const big = await get('getProject', [PROJECT_ID])
  const bigSteps: string[] = big.steps.map((s: { id: string }) => s.id)
  const listed: { id: string; steps_count: number }[] = await get('listProjects', [])
  const small = listed.filter((p) => p.steps_count === 100).map((p) => p.id)
  const smallSteps = new Map<string, string[]>()
  for (const id of small)
    smallSteps.set(
      id,
      (await get('getProject', [id])).steps.map((s: { id: string }) => s.id),
    )
  const allSmallSteps = [...smallSteps.values()].flat()
  const idleRss = server!.rssMiB()

  add('setting', 'load average (1 min) at the start', started)
  add(
    'setting',
    'document imported',
    `${listed.length} running projects listed`,
    `the open one ${bigSteps.length} steps, ${small.length} of 100 steps running`,
  )
  add('setting', 'pg_test_fsync, fdatasync (8 kB write)', `${f2(fsync.ms)} ms each`, `${f1(fsync.perSecond)} ops/s`)

  // getProject of the 2 000-step project, one caller, beside PostgreSQL's own time.
  for (let i = 0; i < 10; i++) await get('getProject', [PROJECT_ID])
  const bodyBytes = (await me.call('getProject', [PROJECT_ID], token)).body.length
  const { result: reads, cpu: readCpu } = await withCpu(
    () => concurrently(base, 1, GET_RUNS, () => ({ operation: 'getProject', args: [PROJECT_ID], token })),
    (r) => r.ms.length + r.errors,
  )
  const floor = getProjectFloor(url, PROJECT_ID)
  const ratio = median(reads.ms) / floor.totalMs
  add(
    'getProject 2 000 steps',
    `${GET_RUNS} calls, one caller (${(bodyBytes / 1024).toFixed(0)} KiB answer)`,
    latencies(reads),
    `${readCpu}; load ${load()}`,
  )
  add(
    'getProject 2 000 steps',
    'floor: psql \\timing, prepared summary + steps',
    `${f2(floor.totalMs)} ms (${f2(floor.summaryMs)} + ${f2(floor.stepsMs)}, ${floor.rows} rows)`,
    `EXPLAIN ANALYZE execution ${f2(floor.explainSummaryMs)} + ${f2(floor.explainStepsMs)} ms`,
  )
  add('getProject 2 000 steps', 'median ÷ floor', `${f2(ratio)}×`, 'target ≤ 2×')

  // The mix's operations one at a time: what each costs the server and PostgreSQL.
  const alone: [string, () => Call][] = [
    ['getProject (100 steps)', () => ({ operation: 'getProject', args: [random(small)], token })],
    ['listProjects', () => ({ operation: 'listProjects', args: [], token })],
    ['me', () => ({ operation: 'me', args: [], token })],
    [
      'updateStep (status)',
      () => ({ operation: 'updateStep', args: [random(allSmallSteps), { status: random(STATUSES) }], token }),
    ],
  ]
  for (const [name, next] of alone) {
    const { result: run, cpu } = await withCpu(
      () => concurrently(base, 1, 100, () => next()),
      (r) => r.ms.length + r.errors,
    )
    add("the mix's operations, one caller", `${name} × 100`, latencies(run), `${cpu}; load ${load()}`)
  }

  // The mix under wrk, the server's memory sampled each second.
  const rss: number[] = []
  const { result: mix, cpu: mixCpu } = await withCpu(
    () =>
      runMix(base, token, small, allSmallSteps, {
        seconds: MIX_SECONDS,
        onSecond: () => rss.push(server!.rssMiB()),
      }),
    (m) => m.requests,
  )
  const mixLoad = load()
  add(
    'mix 9 reads : 1 write',
    `64 connections, ${MIX_SECONDS} s (wrk)`,
    `${f1(mix.perSecond)} operations/s`,
    `target ≥ 2 000; ${mixCpu}`,
  )
  add(
    'mix 9 reads : 1 write',
    'latency p50 / p75 / p90 / p99',
    ['50', '75', '90', '99'].map((p) => f2(wrkMs(mix.latency[p]))).join(' / ') + ' ms',
    `load ${mixLoad}`,
  )
  add(
    'mix 9 reads : 1 write',
    'errors',
    `${mix.non2xx} non-2xx of ${mix.requests}`,
    mix.socketErrors === 'none' ? 'no socket errors' : `socket errors: ${mix.socketErrors}`,
  )

  // Writes at 1, 8 and 64 concurrent callers.
  const writes: { name: string; each: (callers: number) => number; next: (c: number) => () => Call }[] = [
    {
      name: 'updateStep (status, 2 000-step project)',
      each: (n) => (n === 1 ? 200 : n === 8 ? 50 : 15),
      next: () => () => ({
        operation: 'updateStep',
        args: [random(bigSteps), { status: random(STATUSES) }],
        token,
      }),
    },
    {
      name: 'reorderSteps (one moved, 100-step project each)',
      each: (n) => (n === 1 ? 200 : n === 8 ? 50 : 15),
      next: (c) => {
        const project = small[c % small.length]
        const order = [...smallSteps.get(project)!]
        return () => {
          const [moved] = order.splice(Math.floor(Math.random() * order.length), 1)
          order.splice(Math.floor(Math.random() * (order.length + 1)), 0, moved)
          return { operation: 'reorderSteps', args: [project, [...order]], token }
        }
      },
    },
    {
      name: 'reorderSteps (one moved, the 2 000-step project)',
      each: (n) => (n === 1 ? 50 : n === 8 ? 10 : 3),
      next: () => () => {
        const order = [...bigSteps]
        const [moved] = order.splice(Math.floor(Math.random() * order.length), 1)
        order.splice(Math.floor(Math.random() * (order.length + 1)), 0, moved)
        return { operation: 'reorderSteps', args: [PROJECT_ID, order], token }
      },
    },
  ]
  for (const w of writes) {
    for (const n of LEVELS) {
      const nexts = Array.from({ length: n }, (_, c) => w.next(c))
      const { result: run, cpu } = await withCpu(
        () => concurrently(base, n, w.each(n), (c) => nexts[c]()),
        (r) => r.ms.length + r.errors,
      )
      const perSecond = (run.ms.length / run.wallMs) * 1000
      const measure = `${n} caller${n > 1 ? 's' : ''} × ${w.each(n)}`
      add(w.name, measure, latencies(run), `${f1(perSecond)}/s; ${cpu}; load ${load()}`)
    }
  }

  // Sign-in: the hash's cost, and what a flood of wrong sign-ins does to others.
  const created = await me.call(
    'createUser',
    [{ username: 'bench-hash', password: 'senha-do-bench', role: 'user' }],
    token,
  )
  const stored = psql(url, "select password_hash from users where username = 'bench-hash'").trim()
  const iterations = Number(stored.split('$')[1])
  const good: number[] = []
  for (let i = 0; i < 5; i++) {
    const a = await me.call('login', [{ username: 'bench-hash', password: 'senha-do-bench' }])
    if (a.status === 200) good.push(a.ms)
  }
  const t = performance.now()
  pbkdf2Sync('senha-do-bench', 'sal-do-bench', iterations, 32, 'sha256')
  const nodeHash = performance.now() - t
  add(
    'login',
    `right password, hash of ${iterations.toLocaleString('en')} iterations`,
    `median ${f1(median(good))} ms of ${good.length}`,
    `createUser ${f1(created.ms)} ms; one PBKDF2 in Node here ${f1(nodeHash)} ms`,
  )

  // Others: 8 callers reading a 100-step project and changing a step's status in turn.
  let stop = false
  const others = (limit: number) =>
    concurrently(base, 8, limit, (_, i) => {
      if (stop) return null
      return i % 2
        ? { operation: 'updateStep', args: [random(allSmallSteps), { status: random(STATUSES) }], token }
        : { operation: 'getProject', args: [random(small)], token }
    })
  const othersLine = (run: Run) =>
    `getProject median ${f2(median(run.byOperation.get('getProject') ?? []))} ms, ` +
    `updateStep median ${f2(median(run.byOperation.get('updateStep') ?? []))} ms` +
    (run.errors ? `, ${run.errors} errors (${otherStatuses(run)})` : '')
  const quiet = await others(40)
  add('login', 'others alone: 8 callers (getProject, updateStep)', othersLine(quiet), `load ${load()}`)

  // 1 000 wrong sign-ins in a row from one address (127.0.0.2), for the account
  // whose hash has the server's full cost: the first 5 are hashed, then the
  // throttle answers; the others are measured while it does.
  const wrong = () => ({ operation: 'login', args: [{ username: 'bench-hash', password: 'senha-errada' }] })
  const fromOne = { localAddress: () => '127.0.0.2' }
  // The flood runs in a process of its own (bench/server/flood.mjs).
  const hashed = await concurrently(base, 1, 5, wrong, { ok: 401, ...fromOne })
  stop = false
  const [flood, duringFlood] = await floodFromChild(base, FLOOD - 5, 'bench-hash', () => others(5_000))
  stop = true
  const othersFlooded = await duringFlood
  const counts = (run: Run) => [...run.statuses].map(([st, n]) => `${st}×${n}`).join(', ')
  add(
    'login',
    `${FLOOD} wrong sign-ins in a row, one address`,
    `${counts(hashed)} in ${f1(hashed.wallMs / 1000)} s, then ${counts(flood)} in ${f1(flood.wallMs / 1000)} s`,
    `429 median ${f2(median(flood.ms))} ms, p99 ${f2(percentile(flood.ms, 99))} ms`,
  )
  add('login', 'others during the 429s', othersLine(othersFlooded), `load ${load()}`)

  // Wrong sign-ins the throttle lets through (4 per address and name, 8 addresses
  // at once): each costs a whole hash, on the one thread the server gives hashing.
  stop = false
  const duringHashing = others(5_000)
  const hashing = await concurrently(
    base,
    8,
    4,
    (c, i) => ({ operation: 'login', args: [{ username: `ninguem-${c}-${i}`, password: 'senha-errada' }] }),
    { ok: 401, localAddress: (c) => `127.0.0.${10 + c}` },
  )
  stop = true
  const othersHashing = await duringHashing
  add(
    'login',
    '32 wrong sign-ins not throttled (8 addresses at once)',
    `${[...hashing.statuses].map(([s, n]) => `${s}×${n}`).join(', ')} in ${f1(hashing.wallMs / 1000)} s`,
    `each answered in median ${f1(median(hashing.ms))} ms`,
  )
  add('login', 'others meanwhile', othersLine(othersHashing), `load ${load()}`)

  add('memory (RSS)', 'idle, after start and first reads', `${f1(idleRss)} MiB`)
  add('memory (RSS)', 'under the mix (per second)', `median ${f1(median(rss))} MiB, max ${f1(Math.max(...rss))} MiB`)
  add('memory (RSS)', 'idle at the end', `${f1(server!.rssMiB())} MiB`)
  add('setting', 'load average (1 min) at the end', load())
  me.close()

  print(
    `Team server (build-server/obrivo-server, Release; pool ${process.env.OBRIVO_POOL_SIZE ?? 'default'}), ` +
      `PostgreSQL 15 on a private cluster, loopback, this machine's ${availableParallelism()} cores shared by all`,
  )
})
