// The data service's own work per operation (no delivery delay), on documents
// of 1 000 and 10 000 steps, with the document's size against the quota.
import os from 'node:os'
import { it } from 'vitest'
import { DOC_KEY as DOC } from '../service/document'
import { createDataService } from '../service/index'
import { STEP_STATUSES, type DataService, type StorageLike } from '../service/types'

const QUOTA_CHARS = 5_000_000
const RUNS = 25

/** Keeps the strings it was given: reads give back the very same text. */
function memoryStorage(): StorageLike {
  const data = new Map<string, string>()
  return {
    getItem: (k) => data.get(k) ?? null,
    setItem: (k, v) => void data.set(k, v),
    removeItem: (k) => void data.delete(k),
  }
}

const uuid = () => crypto.randomUUID()

async function build(projects: number, stepsEach: number, storage: StorageLike, dash = '-') {
  const service = createDataService({ storage, latencyMs: 0, hashIterations: 1000, adminPassword: 'kiwiq' })
  const { token } = await service.login({ username: 'admin', password: 'kiwiq' })
  service.saveToken(token)
  await service.createClient({
    name: 'Cliente Exemplo Ltda',
    doc: '12.345.678/0001-95',
    email: 'contato@exemplo.com.br',
  })
  const doc = JSON.parse(storage.getItem(DOC)!)
  const clientId = doc.clients[0].id
  for (let p = 0; p < projects; p++) {
    const id = uuid()
    const steps = Array.from({ length: stepsEach }, (_, i) => ({
      id: uuid(),
      project_id: id,
      title: `Passo ${i + 1} ${dash} revisão`,
      description: `Descrição do passo ${i + 1}`,
      weight: (i % 5) + 1,
      status: STEP_STATUSES[i % STEP_STATUSES.length],
      position: i,
      start_date: '2026-03-01',
      end_date: '2026-04-15',
    }))
    doc.projects.push({
      id,
      name: `Projeto ${p + 1}`,
      description: 'Implantação completa',
      nota_fiscal: `NF-${1000 + p}`,
      client_id: clientId,
      template_id: null,
      created_at: new Date(Date.UTC(2026, 0, 1, 0, 0, p)).toISOString(),
      steps,
    })
  }
  storage.setItem(DOC, JSON.stringify(doc))
  return { service, doc }
}

async function median(run: () => Promise<unknown>): Promise<number> {
  for (let i = 0; i < 3; i++) await run()
  const times: number[] = []
  for (let i = 0; i < RUNS; i++) {
    const t = performance.now()
    await run()
    times.push(performance.now() - t)
  }
  times.sort((a, b) => a - b)
  return times[Math.floor(times.length / 2)]
}

async function measure(service: DataService, doc: any) {
  const project = doc.projects[Math.floor(doc.projects.length / 2)]
  const stepIds: string[] = project.steps.map((s: { id: string }) => s.id)
  let flip = 0
  return {
    listProjects: await median(() => service.listProjects()),
    getProject: await median(() => service.getProject(project.id)),
    updateStep: await median(() =>
      service.updateStep(stepIds[flip++ % stepIds.length], { status: flip % 2 ? 'done' : 'doing' }),
    ),
    reorderSteps: await median(() => service.reorderSteps(project.id, (stepIds.reverse(), stepIds))),
  }
}

async function firstRead(projects: number, storage: StorageLike, dash: string) {
  const { doc } = await build(projects, 100, storage, dash)
  const fresh = createDataService({ storage, latencyMs: 0, hashIterations: 1000 })
  let t = performance.now()
  await fresh.listProjects()
  const parse = performance.now() - t
  t = performance.now()
  await fresh.updateStep(doc.projects[0].steps[0].id, { status: 'done' })
  return { parse, firstSave: performance.now() - t }
}

/** Reading a copy (as a browser's storage may hand back) costs one full comparison with the kept text. */
function copyCompare(text: string): number {
  const copy = Buffer.from(text, 'utf16le').toString('utf16le')
  const times: number[] = []
  for (let i = 0; i < RUNS; i++) {
    const t = performance.now()
    if (copy !== text) throw new Error('copy differs')
    times.push(performance.now() - t)
  }
  return times.sort((a, b) => a - b)[Math.floor(times.length / 2)]
}

it('data service operations at 1 000 and 10 000 steps', async () => {
  const fmt = (ms: number) => ms.toFixed(3).padStart(8)
  const row = (name: string, a: number, b: number) =>
    `  ${name.padEnd(22)}${fmt(a)}     ${fmt(b)}     ${(b / a).toFixed(1).padStart(5)}×`
  const lines: string[] = []
  // Portuguese text fits in Latin-1, which the engine keeps one byte per
  // character; one character beyond it (an em dash) doubles every string.
  for (const [label, dash] of [
    ['Latin-1 text', '-'],
    ['text with an em dash (two bytes per character)', '—'],
  ] as const) {
    const small = await build(10, 100, memoryStorage(), dash)
    const large = await build(100, 100, memoryStorage(), dash)
    const a = await measure(small.service, small.doc)
    const b = await measure(large.service, large.doc)
    lines.push('', `${label}: median of ${RUNS} runs, ms of the operation's own work (no 80 ms delay)`)
    lines.push(`  operation               1 000 steps  10 000 steps   10k/1k`)
    for (const op of Object.keys(a) as (keyof typeof a)[]) lines.push(row(op, a[op], b[op]))
    const f1 = await firstRead(10, memoryStorage(), dash)
    const f2 = await firstRead(100, memoryStorage(), dash)
    lines.push(row('first read (parse)', f1.parse, f2.parse))
    lines.push(row('first save (whole)', f1.firstSave, f2.firstSave))
  }
  const sizes = [10, 100].map((projects) => {
    const storage = memoryStorage()
    return build(projects, 100, storage).then(() => storage.getItem(DOC)!)
  })
  const [t1, t2] = await Promise.all(sizes)
  lines.push('', 'a storage that hands back a copy of the text on each read adds one comparison:')
  lines.push(row('compare a read copy', copyCompare(t1), copyCompare(t2)))
  for (const text of [t1, t2]) {
    lines.push(
      `document: ${text.length.toLocaleString('en-US')} characters, ${((100 * text.length) / QUOTA_CHARS).toFixed(1)}% of a ~5 000 000-character quota`,
    )
  }
  lines.push(`load average ${os.loadavg()[0].toFixed(2)} on ${os.cpus().length} cores while measuring`)
  console.log(lines.join('\n'))
})
