// The stored documents of the interaction benchmark: the open project with
// `open` steps and other projects of 100 steps each up to `total` steps, a
// third of them completed. Steps carry dates spread over a year, a third in
// each status.
import { randomUUID } from 'node:crypto'
import { projectDoc, type StepSeed } from '../../e2e/browser/projectFixture'
import { STEP_STATUSES, type MockDb, type Project, type StepStatus } from '../../service/types'

const OTHER_STEPS = 100

const iso = (d: Date) =>
  `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`

function seed(i: number, status: StepStatus): StepSeed {
  const start = new Date(2026, 0, 1 + ((i * 7919) % 345))
  const end = new Date(start.getFullYear(), start.getMonth(), start.getDate() + ((i * 31) % 20))
  return { title: `Etapa ${i + 1}`, status, start: iso(start), end: iso(end), weight: 1 + (i % 5) }
}

export async function interactionDoc(total: number, open: number): Promise<MockDb> {
  const doc = await projectDoc(Array.from({ length: open }, (_, i) => seed(i, STEP_STATUSES[i % STEP_STATUSES.length])))
  const [first] = doc.projects
  const older = new Date(Date.parse(first.created_at) - 60_000)
  for (let p = 0; p < (total - open) / OTHER_STEPS; p++) {
    const id = randomUUID()
    const completed = p % 3 === 2
    const project: Project = {
      ...first,
      id,
      name: `Projeto ${p + 2}`,
      description: 'Implantação completa',
      nota_fiscal: `NF-${1000 + p}`,
      created_at: new Date(older.getTime() - p * 1000).toISOString(),
      steps: Array.from({ length: OTHER_STEPS }, (_, i) => {
        const s = seed(i, completed ? 'done' : STEP_STATUSES[i % STEP_STATUSES.length])
        return {
          id: randomUUID(),
          project_id: id,
          title: s.title,
          description: `Descrição de ${s.title}`,
          weight: s.weight ?? 1,
          status: s.status ?? 'todo',
          position: i,
          start_date: s.start ?? null,
          end_date: s.end ?? null,
        }
      }),
    }
    doc.projects.push(project)
  }
  return doc
}
