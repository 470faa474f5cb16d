import type { StepSeed } from './projectFixture'

// A long project as a new user meets one: 300 dated steps over 14 months
// (November 2025 to December 2026, across a change of year), spans of 1 to
// 40 days, every third title long, and two steps without dates.
export const LONG_TITLE = 'Revisão completa das instalações elétricas e hidráulicas do segundo pavimento'

export function longProjectSeeds(): StepSeed[] {
  const statuses = ['todo', 'doing', 'done'] as const
  const iso = (d: Date) =>
    `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
  const dated = Array.from({ length: 300 }, (_, i): StepSeed => {
    const start = new Date(2025, 10, 3 + Math.floor((i * 410) / 300))
    const end = new Date(start.getFullYear(), start.getMonth(), start.getDate() + ((i * 13) % 40))
    const title = i % 3 === 0 ? `${i + 1}. ${LONG_TITLE}` : `Etapa ${i + 1}`
    return { title, status: statuses[i % 3], start: iso(start), end: iso(end), weight: 1 + (i % 5) }
  })
  return [...dated, { title: 'Vistoria final sem data' }, { title: 'Entrega das chaves', start: '2026-12-20' }]
}
