// A stored document of many steps for the benchmarks: the open project of
// 100 steps and as many others alike as make the size asked for.
import { randomUUID } from 'node:crypto'
import { projectDoc } from '../e2e/browser/projectFixture'
import { STEP_STATUSES, type MockDb } from '../service/types'

const STEPS_EACH = 100

/** One project of 100 steps opened in the workspace, and as many others alike as make `steps`. */
export async function documentOf(steps: number): Promise<MockDb> {
  const seeds = Array.from({ length: STEPS_EACH }, (_, i) => ({
    title: `Passo ${i + 1} - revisão do escopo`,
    status: STEP_STATUSES[i % STEP_STATUSES.length],
    start: '2026-03-01',
    end: '2026-04-15',
    weight: (i % 5) + 1,
  }))
  const doc = await projectDoc(seeds)
  const [open] = doc.projects
  for (let p = 1; p < steps / STEPS_EACH; p++) {
    const id = randomUUID()
    doc.projects.push({
      ...open,
      id,
      name: `Projeto ${p + 1}`,
      description: 'Implantação completa',
      nota_fiscal: `NF-${1000 + p}`,
      steps: open.steps.map((s) => ({
        ...s,
        id: randomUUID(),
        project_id: id,
        description: `Descrição de ${s.title}`,
      })),
    })
  }
  return doc
}
