// Running the Windows build under wine64 in the build folder's own prefix.
import { spawn, spawnSync, type ChildProcess } from 'node:child_process'
import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { root } from '../host/harness'

export const buildDir = join(root, 'build-windows')
export const prefix = join(buildDir, 'wineprefix')
const wineRun = join(buildDir, 'wine-run')

export interface Ran {
  status: number | null
  out: string
  err: string
}

export function wineEnv(display: string, extra: Record<string, string> = {}): NodeJS.ProcessEnv {
  return { ...process.env, DISPLAY: display, WINEPREFIX: prefix, WINEDEBUG: '-all', ...extra }
}

export function runWine(args: string[], env: NodeJS.ProcessEnv, timeout = 60_000): Ran {
  const r = spawnSync(wineRun, args, { encoding: 'utf8', env, timeout })
  return { status: r.status, out: r.stdout ?? '', err: r.stderr ?? '' }
}

// A program left running; ended() resolves with its exit status.
export interface Running {
  child: ChildProcess
  err: () => string
  ended: Promise<number | null>
}

export function startWine(args: string[], env: NodeJS.ProcessEnv): Running {
  const child = spawn(wineRun, args, { env, stdio: ['ignore', 'pipe', 'pipe'] })
  let err = ''
  child.stderr!.on('data', (chunk: Buffer) => (err += chunk.toString()))
  child.stdout!.resume()
  const ended = new Promise<number | null>((resolve) => child.on('exit', (code) => resolve(code)))
  return { child, err: () => err, ended }
}

// Waits for every process of the prefix to end.
export function waitForWine() {
  spawnSync('/usr/lib/wine/wineserver', ['-w'], { env: { ...process.env, WINEPREFIX: prefix }, timeout: 60_000 })
}

export const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

export async function until<T>(what: string, probe: () => T | undefined, limit = 30_000): Promise<T> {
  const deadline = Date.now() + limit
  for (;;) {
    const value = probe()
    if (value !== undefined) return value
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`)
    await sleep(200)
  }
}

export function x(display: string, cmd: string, args: string[]): string {
  const r = spawnSync(cmd, args, { encoding: 'utf8', env: { ...process.env, DISPLAY: display } })
  return r.status === 0 ? r.stdout : ''
}

// The X window ids whose name is exactly the given title.
export function windowsNamed(display: string, title: string): string[] {
  return x(display, 'xdotool', ['search', '--name', `^${title}$`])
    .split('\n')
    .filter((line) => /^\d+$/.test(line))
}

// The folder of the prefix's user profile (wine names it after the user).
export function profileFolder(): string {
  const reg = readFileSync(join(prefix, 'user.reg'), 'latin1')
  const local = /"Local AppData"="C:\\\\users\\\\([^\\"]+)\\\\AppData\\\\Local"/.exec(reg)?.[1]
  if (!local) throw new Error('no Local AppData in the prefix')
  const folder = join(prefix, 'drive_c', 'users', local)
  if (!existsSync(folder)) throw new Error(`${folder} is missing`)
  return folder
}
