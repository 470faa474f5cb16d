// What survives: a server killed with SIGKILL in the middle of a burst of
// writes keeps every write it had answered, and a second start on the same
// database serves them; a server whose database stops answers 503 on its
// health and on operations, and recovers by itself when the database is back.
import { spawnSync } from 'node:child_process'
import { afterAll, describe, expect, it } from 'vitest'
import { createRemoteService } from '../../service/remote'
import { ADMIN_PASSWORD, memoryStorage } from '../../service/testSupport'
import { freshDatabase } from './database'
import { testEnv } from './env'
import { post, request } from './http'
import { startServer, waitForHealth, type RunningServer } from './serverProcess'

const servers: RunningServer[] = []
afterAll(async () => {
  for (const s of servers) await s.stop('SIGKILL')
})

async function signedIn(baseUrl: string) {
  const svc = createRemoteService({ baseUrl, storage: memoryStorage() })
  svc.saveToken((await svc.login({ username: 'admin', password: ADMIN_PASSWORD })).token)
  return svc
}

describe('a server killed during a burst of writes', () => {
  it('keeps every answered write, and a second start serves them', async () => {
    const db = freshDatabase('obrivo_killed')
    const first = await startServer({ databaseUrl: db, adminPassword: ADMIN_PASSWORD })
    servers.push(first)
    const admin = await signedIn(first.baseUrl)
    const project = await admin.createProject({ name: 'Rajada', steps: [] })

    // Eight callers add steps to one project and clients, one call after another each,
    // until the server is gone; the answered ones are recorded.
    const answeredSteps: string[] = []
    const answeredClients: string[] = []
    let stop = false
    const caller = async (k: number) => {
      for (let i = 0; !stop && i < 10_000; i++) {
        try {
          if (i % 3 === 2) answeredClients.push((await admin.createClient({ name: `C${k}-${i}` })).id)
          else answeredSteps.push((await admin.addStep(project.id, { title: `s${k}-${i}` })).id)
        } catch {
          return
        }
      }
    }
    const burst = Array.from({ length: 8 }, (_, k) => caller(k))
    // Kill once a good number has been answered, while the others are on their way.
    for (let i = 0; i < 600 && answeredSteps.length + answeredClients.length < 150; i++)
      await new Promise((resolve) => setTimeout(resolve, 10))
    expect(await first.stop('SIGKILL')).toBe('SIGKILL')
    stop = true
    await Promise.all(burst)
    expect(answeredSteps.length).toBeGreaterThan(50)

    const second = await startServer({ databaseUrl: db, adminPassword: ADMIN_PASSWORD })
    servers.push(second)
    const again = await signedIn(second.baseUrl)
    const stored = await again.getProject(project.id)
    const ids = new Set(stored.steps.map((s) => s.id))
    expect(answeredSteps.filter((id) => !ids.has(id))).toEqual([])
    const positions = stored.steps.map((s) => s.position)
    expect(new Set(positions).size).toBe(positions.length)
    const clients = new Set((await again.listClients()).map((c) => c.id))
    expect(answeredClients.filter((id) => !clients.has(id))).toEqual([])
    await second.stop()
  })
})

describe('a server whose database stops', () => {
  const cluster = (cmd: 'start' | 'stop') => {
    const r = spawnSync('scripts/pg-cluster', [cmd, testEnv.clusterDir()], { encoding: 'utf8' })
    if (r.status !== 0) throw new Error(`pg-cluster ${cmd}: ${r.stderr}`)
  }

  it('answers 503 meanwhile and serves again once it is back', async () => {
    const base = testEnv.server()
    const token = (await post(base, 'login', [{ username: 'admin', password: testEnv.adminPassword() }])).body?.token
    expect(typeof token).toBe('string')
    cluster('stop')
    try {
      const health = await request(base, '/api/v1/health')
      expect(health.status).toBe(503)
      const r = await post(base, 'listProjects', [], token)
      expect([r.status, typeof r.body?.error]).toEqual([503, 'string'])
    } finally {
      cluster('start')
    }
    await waitForHealth(base, 200, 30_000)
    const r = await post(base, 'listProjects', [], token)
    expect(r.status, r.text).toBe(200)
  })
})
