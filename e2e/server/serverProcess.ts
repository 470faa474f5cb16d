// A server process of the tests' own: started on a free port against a given
// database, waited for until its health answers, stopped by its process id.
import { spawn, type ChildProcess } from 'node:child_process'
import { freePort } from '../freePort'
import { testEnv, TEST_HASH_ITERATIONS } from './env'

export interface RunningServer {
  baseUrl: string
  port: number
  process: ChildProcess
  /** Everything it wrote to standard output and error so far. */
  output(): string
  /** Stops it with the signal (default SIGTERM) and waits for its end; gives its exit code or signal. */
  stop(signal?: NodeJS.Signals): Promise<number | string | null>
}

export interface ServerSettings {
  databaseUrl: string
  adminPassword?: string
  extraOrigins?: string
  /** Further environment variables. */
  env?: Record<string, string>
  /** Keep this port (a restart on the same address). */
  port?: number
}

export async function waitForHealth(baseUrl: string, want = 200, ms = 30_000): Promise<void> {
  const until = Date.now() + ms
  let last = ''
  while (Date.now() < until) {
    try {
      const r = await fetch(`${baseUrl}/api/v1/health`, { signal: AbortSignal.timeout(2000) })
      if (r.status === want) return
      last = `HTTP ${r.status}`
    } catch (e) {
      last = String(e)
    }
    await new Promise((resolve) => setTimeout(resolve, 50))
  }
  throw new Error(`health of ${baseUrl} did not answer ${want} within ${ms} ms (last: ${last})`)
}

export async function startServer(settings: ServerSettings): Promise<RunningServer> {
  const port = settings.port ?? (await freePort())
  const baseUrl = `http://127.0.0.1:${port}`
  let out = ''
  const child = spawn(testEnv.binary(), [], {
    env: {
      ...process.env,
      OBRIVO_LISTEN: `127.0.0.1:${port}`,
      OBRIVO_DATABASE_URL: settings.databaseUrl,
      OBRIVO_ADMIN_PASSWORD: settings.adminPassword ?? 'senha-de-teste',
      OBRIVO_HASH_ITERATIONS: String(TEST_HASH_ITERATIONS),
      OBRIVO_EXTRA_ORIGINS: settings.extraOrigins ?? '',
      ...settings.env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  })
  child.stdout!.on('data', (d) => (out += d))
  child.stderr!.on('data', (d) => (out += d))
  const exited = new Promise<number | string | null>((resolve) =>
    child.once('exit', (code, signal) => resolve(signal ?? code)),
  )
  const server: RunningServer = {
    baseUrl,
    port,
    process: child,
    output: () => out,
    async stop(signal = 'SIGTERM') {
      if (child.exitCode === null && child.signalCode === null) child.kill(signal)
      const timer = setTimeout(() => child.kill('SIGKILL'), 10_000)
      try {
        return await exited
      } finally {
        clearTimeout(timer)
      }
    },
  }
  try {
    await Promise.race([
      waitForHealth(baseUrl),
      exited.then((code) => {
        throw new Error(`the server ended at start (${code}):\n${out}`)
      }),
    ])
  } catch (e) {
    await server.stop('SIGKILL')
    throw e
  }
  return server
}
