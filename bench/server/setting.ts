// What the server benchmark runs on: a private PostgreSQL cluster (scripts/
// pg-cluster), a database holding the imported large document, and the
// Release server over it on a free port of 127.0.0.1.
import { execFileSync, spawn, spawnSync, type ChildProcess } from 'node:child_process'
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { freePort } from '../../e2e/freePort'

export const ROOT = new URL('../..', import.meta.url).pathname
export const BINARY = process.env.OBRIVO_SERVER_BIN ?? join(ROOT, 'build-server/obrivo-server')
/** Cluster, document and pid file; bench/server/run stops what is left there. */
export const DIR = process.env.OBRIVO_BENCH_DIR ?? join(ROOT, 'build-server/bench')
const DATABASE = 'obrivo_bench'

export function startCluster(): string {
  mkdirSync(DIR, { recursive: true })
  const url = execFileSync(join(ROOT, 'scripts/pg-cluster'), ['start', DIR], { encoding: 'utf8' }).trim()
  return databaseUrl(url, DATABASE)
}

export function stopCluster(): void {
  spawnSync(join(ROOT, 'scripts/pg-cluster'), ['stop', DIR], { stdio: 'inherit' })
}

function databaseUrl(base: string, name: string): string {
  const u = new URL(base)
  u.pathname = `/${name}`
  return u.toString()
}

/** Runs SQL through psql; gives its standard output. */
export function psql(url: string, sql: string, extra: string[] = []): string {
  const r = spawnSync('psql', ['-X', '-q', '-v', 'ON_ERROR_STOP=1', '-At', ...extra, '-d', url], {
    input: sql,
    encoding: 'utf8',
    maxBuffer: 64 << 20,
  })
  if (r.status !== 0) throw new Error(`psql failed: ${r.stderr || r.error}`)
  return r.stdout
}

/** A new empty database holding the document: `obrivo-server import`. */
export function importDocument(url: string, documentText: string): void {
  const admin = databaseUrl(url, 'postgres')
  psql(admin, `drop database if exists ${DATABASE} with (force);\ncreate database ${DATABASE};`)
  const file = join(DIR, 'document.json')
  writeFileSync(file, documentText)
  const r = spawnSync(BINARY, ['import', file], {
    encoding: 'utf8',
    env: { ...process.env, OBRIVO_DATABASE_URL: url },
  })
  rmSync(file, { force: true })
  if (r.status !== 0) throw new Error(`import failed (${r.status}): ${r.stderr}`)
  psql(url, 'vacuum analyze;')
}

export interface Server {
  baseUrl: string
  pid: number
  /** Resident memory now, in MiB (VmRSS). */
  rssMiB(): number
  stop(): Promise<void>
}

export async function startServer(url: string, env: Record<string, string> = {}): Promise<Server> {
  const port = await freePort()
  const baseUrl = `http://127.0.0.1:${port}`
  const child: ChildProcess = spawn(BINARY, [], {
    env: {
      ...process.env,
      OBRIVO_LISTEN: `127.0.0.1:${port}`,
      OBRIVO_DATABASE_URL: url,
      OBRIVO_ADMIN_PASSWORD: 'not-used-on-an-imported-database',
      ...env,
    },
    // One line per request would cost the benchmark a terminal's time: kept aside.
    stdio: ['ignore', 'ignore', 'pipe'],
  })
  let errors = ''
  child.stderr!.on('data', (d) => (errors = (errors + d).slice(-4000)))
  const pid = child.pid!
  writeFileSync(join(DIR, 'server.pid'), String(pid))
  const exited = new Promise<void>((resolve) => child.once('exit', () => resolve()))
  const until = Date.now() + 60_000
  for (;;) {
    const r = await fetch(`${baseUrl}/api/v1/health`).catch(() => null)
    if (r?.status === 200) break
    if (child.exitCode !== null || Date.now() > until) {
      child.kill('SIGKILL')
      throw new Error(`the server did not come up: ${errors}`)
    }
    await new Promise((resolve) => setTimeout(resolve, 100))
  }
  return {
    baseUrl,
    pid,
    rssMiB() {
      const line = readFileSync(`/proc/${pid}/status`, 'utf8').match(/^VmRSS:\s+(\d+) kB/m)
      return line ? Number(line[1]) / 1024 : NaN
    },
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM')
      const timer = setTimeout(() => child.kill('SIGKILL'), 10_000)
      await exited
      clearTimeout(timer)
      rmSync(join(DIR, 'server.pid'), { force: true })
    },
  }
}

/** pg_test_fsync's fdatasync figure for the disk under DIR: operations/s and ms each. */
export function fsyncFigure(): { perSecond: number; ms: number; line: string } {
  const file = join(DIR, 'fsync.probe')
  const r = spawnSync('/usr/lib/postgresql/15/bin/pg_test_fsync', ['-s', '2', '-f', file], { encoding: 'utf8' })
  rmSync(file, { force: true })
  const line = r.stdout.split('\n').find((l) => /^\s*fdatasync\s/.test(l)) ?? ''
  const perSecond = Number(line.match(/([\d.]+) ops\/sec/)?.[1] ?? NaN)
  return { perSecond, ms: 1000 / perSecond, line: line.trim() }
}

const TICK_MS = 10 // USER_HZ is 100 on Linux

/** Processor time (user + system) the processes used so far, in ms; gone ones count 0. */
export function cpuMs(pids: number[]): number {
  let ticks = 0
  for (const pid of pids) {
    try {
      // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8')
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
      ticks += Number(fields[11]) + Number(fields[12])
    } catch {}
  }
  return ticks * TICK_MS
}

/** The cluster's postmaster and every process it started (backends included). */
export function clusterPids(url: string): number[] {
  const host = new URL(url).searchParams.get('host')!
  const postmaster = Number(readFileSync(join(host, 'data/postmaster.pid'), 'utf8').split('\n')[0])
  const children = readdirSync('/proc')
    .filter((d) => /^\d+$/.test(d))
    .filter((d) => {
      try {
        const stat = readFileSync(`/proc/${d}/stat`, 'utf8')
        return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === postmaster
      } catch {
        return false
      }
    })
    .map(Number)
  return [postmaster, ...children]
}
