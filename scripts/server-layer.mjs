// The "server" test layer: a private PostgreSQL cluster (scripts/pg-cluster)
// and one server on a free port for the run, the server's GoogleTest suite
// through CTest, then the tests of e2e/server against them. The server and
// the cluster are stopped at the end whatever the outcome, also when the run
// is interrupted.
import { spawn, spawnSync } from 'node:child_process'
import { randomBytes } from 'node:crypto'
import { closeSync, mkdirSync, openSync } from 'node:fs'
import { createServer } from 'node:net'

// OBRIVO_SERVER_BUILD names another build folder of the server (default build-server).
const BUILD = process.env.OBRIVO_SERVER_BUILD || 'build-server'
const BINARY = `${BUILD}/obrivo-server`
const CLUSTER = 'build-server/pg-test'
const EXTRA_ORIGIN = 'http://allowed.test'

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer()
    s.once('error', reject)
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address()
      s.close(() => resolve(port))
    })
  })
}

function must(cmd, args, what) {
  const r = spawnSync(cmd, args, { encoding: 'utf8' })
  if (r.status !== 0) throw new Error(`${what}: ${r.stderr || r.error}`)
  return r.stdout.trim()
}

/** The URL of another database of the cluster at `url`. */
function databaseUrl(url, name) {
  const u = new URL(url)
  u.pathname = `/${name}`
  return u.toString()
}

function freshDatabase(url, name) {
  const admin = databaseUrl(url, 'postgres')
  must('psql', ['-X', '-q', '-d', admin, '-c', `drop database if exists ${name} with (force)`], 'drop database')
  must('psql', ['-X', '-q', '-d', admin, '-c', `create database ${name}`], 'create database')
  return databaseUrl(url, name)
}

async function healthy(base, ms) {
  const until = Date.now() + ms
  while (Date.now() < until) {
    try {
      const r = await fetch(`${base}/api/v1/health`, { signal: AbortSignal.timeout(2000) })
      if (r.status === 200) return true
    } catch {}
    await new Promise((resolve) => setTimeout(resolve, 100))
  }
  return false
}

/**
 * `ctest(dir, junitFile)` and `vitest(name, config)` are the runner's own
 * layer helpers; each gives { passed, failed }.
 */
export function serverLayer({ ctest, vitest, reports }) {
  return {
    name: 'server',
    needs: () => [
      BINARY,
      `${BUILD}/CTestTestfile.cmake`,
      'e2e/server/vitest.config.ts',
      '/usr/lib/postgresql/15/bin/initdb',
    ],
    async run() {
      let server = null
      const cleanUp = () => {
        if (server && server.exitCode === null && server.signalCode === null) server.kill('SIGKILL')
        server = null
        spawnSync('scripts/pg-cluster', ['stop', CLUSTER], { stdio: 'inherit' })
      }
      // An interrupted run still stops what it started.
      const onSignal = (signal) => {
        cleanUp()
        process.exit(signal === 'SIGINT' ? 130 : 143)
      }
      process.once('SIGINT', onSignal)
      process.once('SIGTERM', onSignal)
      process.once('exit', cleanUp)
      try {
        mkdirSync(reports, { recursive: true })
        const cluster = must('scripts/pg-cluster', ['start', CLUSTER], 'pg-cluster start')
        const db = freshDatabase(cluster, 'obrivo_test')
        const ctestDb = freshDatabase(cluster, 'obrivo_ctest')
        const port = await freePort()
        const base = `http://127.0.0.1:${port}`
        const adminPassword = randomBytes(12).toString('base64url')
        const log = openSync(`${reports}/server.log`, 'w')
        // The log goes to a file: nobody reads a pipe while the tests run.
        server = spawn(BINARY, [], {
          stdio: ['ignore', log, log],
          env: {
            ...process.env,
            OBRIVO_LISTEN: `127.0.0.1:${port}`,
            OBRIVO_DATABASE_URL: db,
            OBRIVO_ADMIN_PASSWORD: adminPassword,
            OBRIVO_HASH_ITERATIONS: '1000',
            OBRIVO_EXTRA_ORIGINS: EXTRA_ORIGIN,
          },
        })
        closeSync(log)
        if (!(await healthy(base, 30_000))) {
          console.log(`== server: the server did not become healthy; see ${reports}/server.log`)
          return { passed: 0, failed: 1 }
        }
        Object.assign(process.env, {
          OBRIVO_TEST_SERVER: base,
          OBRIVO_TEST_DATABASE_URL: db,
          OBRIVO_TEST_PG_DIR: CLUSTER,
          OBRIVO_TEST_ADMIN_PASSWORD: adminPassword,
          OBRIVO_TEST_EXTRA_ORIGIN: EXTRA_ORIGIN,
          OBRIVO_SERVER_BIN: BINARY,
        })
        const unit = ctest(BUILD, `${reports}/server-ctest.xml`, { OBRIVO_TEST_DATABASE_URL: ctestDb })
        // A Ctrl+C during a test run is handled here, once that run has returned.
        await new Promise((resolve) => setImmediate(resolve))
        const e2e = await vitest('server', 'e2e/server/vitest.config.ts')
        await new Promise((resolve) => setImmediate(resolve))
        return { passed: unit.passed + e2e.passed, failed: unit.failed + e2e.failed }
      } finally {
        cleanUp()
        process.removeListener('SIGINT', onSignal)
        process.removeListener('SIGTERM', onSignal)
        process.removeListener('exit', cleanUp)
      }
    },
  }
}
