// The processes of a program the tests started: found by the executable and
// the data folder of its profile, with the web engine's processes it started.
import { readdirSync, readFileSync } from 'node:fs'
import { executable } from './harness'

export interface ProgramProcesses {
  program: number[]
  // The engine's processes by name (WebKitWebProcess, WebKitNetworkProcess).
  engine: { pid: number; name: string }[]
}

function stat(pid: string): { name: string; parent: number } | null {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8')
    const close = text.lastIndexOf(')')
    return { name: text.slice(text.indexOf('(') + 1, close), parent: Number(text.slice(close + 2).split(' ')[1]) }
  } catch {
    return null // ended meanwhile
  }
}

export function programProcesses(dataHome: string): ProgramProcesses {
  const all = readdirSync('/proc').filter((n) => /^\d+$/.test(n))
  const program = all
    .filter((pid) => {
      try {
        if (readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0] !== executable) return false
        return readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(`XDG_DATA_HOME=${dataHome}`)
      } catch {
        return false
      }
    })
    .map(Number)
  const engine = all.flatMap((pid) => {
    const s = stat(pid)
    return s && program.includes(s.parent) ? [{ pid: Number(pid), name: s.name }] : []
  })
  return { program, engine }
}

/** The engine's network process, which stores local storage. */
export function networkProcess(dataHome: string): number[] {
  return programProcesses(dataHome)
    .engine.filter((p) => p.name.startsWith('WebKitNetwork'))
    .map((p) => p.pid)
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

/**
 * Lets the processes run `runMs` of every `periodMs` (SIGSTOP, SIGCONT), as a
 * machine busy with other work would; the returned function lets them run.
 */
export function throttle(pids: number[], runMs: number, periodMs: number): () => void {
  let on = true
  const signal = (sig: NodeJS.Signals) =>
    pids.forEach((pid) => {
      try {
        process.kill(pid, sig)
      } catch {
        // ended
      }
    })
  void (async () => {
    while (on) {
      signal('SIGSTOP')
      await sleep(periodMs - runMs)
      signal('SIGCONT')
      await sleep(runMs)
    }
  })()
  return () => {
    on = false
    signal('SIGCONT')
  }
}
