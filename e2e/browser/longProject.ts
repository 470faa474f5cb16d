import { STEP_STATUSES } from '../../service/types'
import type { StepSeed } from './projectFixture'

// A long project as a new user meets one: 300 dated steps over 14 months,
// from 13 months ago to next month (so across a change of year, with today
// in it), spans of 1 to 40 days, every third title long, and two steps
// without dates.
export const LONG_TITLE = 'Revisão completa das instalações elétricas e hidráulicas do segundo pavimento'

export function longProjectSeeds(): StepSeed[] {
  const iso = (d: Date) =>
    `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
  const now = new Date()
  const first = new Date(now.getFullYear(), now.getMonth() - 13, 3)
  const dated = Array.from({ length: 300 }, (_, i): StepSeed => {
    const start = new Date(first.getFullYear(), first.getMonth(), first.getDate() + Math.floor((i * 410) / 300))
    const end = new Date(start.getFullYear(), start.getMonth(), start.getDate() + ((i * 13) % 40))
    const title = i % 3 === 0 ? `${i + 1}. ${LONG_TITLE}` : `Etapa ${i + 1}`
    return {
      title,
      status: STEP_STATUSES[i % STEP_STATUSES.length],
      start: iso(start),
      end: iso(end),
      weight: 1 + (i % 5),
    }
  })
  return [...dated, { title: 'Vistoria final sem data' }, { title: 'Entrega das chaves', start: iso(now) }]
}
