// Moving a desktop's data in and out: the benchmarks' large document, with
// clients and templates made by the local service on top of it, imported with
// `obrivo-server import`, comes back byte for byte from `export`; a second
// import into a database that holds data is refused; and a server over the
// imported data answers every reading operation exactly as the local service
// over the same document (the same records, ids, time stamps, summaries).
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { documentOf } from '../../bench/largeDocument'
import { ADMIN, COMMON } from '../../e2e/browser/projectFixture'
import { createRemoteService } from '../../service/remote'
import { DOC, makeService, memoryStorage } from '../../service/testSupport'
import type { DataService } from '../../service/types'
import { exportDocument, freshDatabase, runServerCommand } from './database'
import { startServer, type RunningServer } from './serverProcess'

let dir: string
let file: string
let text: string
let db: string
let server: RunningServer | undefined
let local: DataService

beforeAll(async () => {
  dir = mkdtempSync(join(tmpdir(), 'obrivo-import-'))
  file = join(dir, 'document.json')
  // The stored document as the desktop keeps it: 10 000 steps, then a few
  // clients, templates and links made through the local service.
  const storage = memoryStorage({ [DOC]: JSON.stringify(await documentOf(10_000)) })
  local = makeService({}, storage).service
  local.saveToken((await local.login({ username: ADMIN.username, password: ADMIN.password })).token)
  const acme = await local.createClient({ name: 'ACME Ltda', doc: '11.222.333/0001-81', email: 'a@acme.example' })
  await local.createClient({ name: 'Beta', doc: null })
  const t = await local.createTemplate({
    name: 'Implantação',
    description: 'Padrão',
    steps: [{ title: 'Levantamento', weight: 3 }, { title: 'Entrega' }],
  })
  await local.instantiateTemplate({ template_id: t.id, name: 'Da matriz', client_id: acme.id, nota_fiscal: 'NF-1' })
  const [first] = await local.listProjects()
  const p = await local.getProject(first.id)
  for (const s of p.steps.slice(0, 3)) await local.updateStep(s.id, { status: 'done' })
  text = storage.data.get(DOC)!
  writeFileSync(file, text)
  db = freshDatabase('obrivo_import')
}, 120_000)

afterAll(async () => {
  await server?.stop()
  rmSync(dir, { recursive: true, force: true })
})

describe('import and export', () => {
  it('import then export gives the stored document back byte for byte', () => {
    const imported = runServerCommand(db, ['import', file])
    expect(imported.status, imported.stderr).toBe(0)
    const exported = exportDocument(db)
    expect(JSON.parse(exported)).toEqual(JSON.parse(text))
    expect(exported).toBe(text)
  })

  it('refuses to import into a database that already holds data', () => {
    const again = runServerCommand(db, ['import', file])
    expect(again.status).not.toBe(0)
    expect(again.stderr.trim()).not.toBe('')
    expect(exportDocument(db)).toBe(text)
  })

  it('serves the imported data as the local service serves the document', async () => {
    server = await startServer({ databaseUrl: db })
    const remote = createRemoteService({ baseUrl: server.baseUrl, storage: memoryStorage() })
    for (const who of [ADMIN, COMMON]) {
      const [l, r] = await Promise.all(
        [local, remote].map((svc) => svc.login({ username: who.username, password: who.password })),
      )
      expect(r.user).toEqual(l.user)
      local.saveToken(l.token)
      remote.saveToken(r.token)
      const read = async (svc: DataService) => {
        const settle = (p: Promise<unknown>) =>
          p.then(
            (ok) => ({ ok }),
            (e: Error) => ({ error: e.message }),
          )
        const projects = await svc.listProjects()
        return {
          me: await settle(svc.me()),
          projects,
          completed: await settle(svc.listCompletedProjects()),
          search: await settle(svc.listCompletedProjects('  ACME ')),
          templates: await svc.listTemplates(),
          clients: await svc.listClients(),
          users: await settle(svc.listUsers()),
          some: await Promise.all(projects.slice(0, 5).map((p) => svc.getProject(p.id))),
          template: await Promise.all((await svc.listTemplates()).map((t) => svc.getTemplate(t.id))),
        }
      }
      expect(await read(remote), who.username).toEqual(await read(local))
    }
  })
})
