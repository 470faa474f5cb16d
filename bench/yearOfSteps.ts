// The dated steps the page benchmarks open as one project.
import type { StepSeed } from '../e2e/browser/projectFixture'
import { STEP_STATUSES } from '../service/types'

/** Steps spread over a year: a third in each status, spans of 1 to 20 days. */
export function yearOfSteps(count: number): StepSeed[] {
  const first = new Date(2025, 0, 1)
  const iso = (d: Date) =>
    `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
  return Array.from({ length: count }, (_, i) => {
    const start = new Date(first.getFullYear(), 0, 1 + ((i * 7919) % 345))
    const end = new Date(start.getFullYear(), start.getMonth(), start.getDate() + ((i * 31) % 20))
    return {
      title: `Etapa ${i + 1}`,
      status: STEP_STATUSES[i % STEP_STATUSES.length],
      start: iso(start),
      end: iso(end),
      weight: 1 + (i % 5),
    }
  })
}
