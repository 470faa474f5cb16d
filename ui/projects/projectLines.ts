// The counting lines of the project cards, the list header and the progress box.
import type { ProjectSummary } from '../../service/types'

type Counts = Pick<ProjectSummary, 'steps_count' | 'steps_done_count' | 'weight_total' | 'weight_done'>

/** "1 projeto", "0 projetos", "7 projetos". */
export function projectCount(n: number): string {
  return `${n} ${n === 1 ? 'projeto' : 'projetos'}`
}

/** A card's line: "2 de 5 etapas • 4/10 pontos". */
export function cardStepsLine(p: Counts): string {
  return `${p.steps_done_count} de ${p.steps_count} etapas • ${p.weight_done}/${p.weight_total} pontos`
}

/** The progress box's line; the points only when the steps weigh something. */
export function progressBoxLine(p: Counts): string {
  const steps = `${p.steps_done_count} de ${p.steps_count} etapas concluídas`
  return p.weight_total > 0 ? `${steps} • ${p.weight_done} de ${p.weight_total} pontos` : steps
}
