// Steps typed into an add form: the draft they make, or nothing while the
// title is empty; and the figures of a template's header.
import type { TemplateStepDraft } from '../../service/types'

export function draftFrom(title: string, description: string, weight: number): TemplateStepDraft | null {
  const trimmed = title.trim()
  if (trimmed === '') return null
  return { title: trimmed, description: description.trim() === '' ? null : description.trim(), weight }
}

/** The sum of the steps' weights. */
export const totalPoints = (steps: readonly { weight: number }[]) => steps.reduce((sum, step) => sum + step.weight, 0)

/** A copy sorted by position; equal positions keep their order. */
export const byPosition = <T extends { position: number }>(steps: readonly T[]) =>
  [...steps].sort((a, b) => a.position - b.position)

/** The drafts a dialog creates with: those added, then the one typed but not added, if any. */
export const withTyped = (drafts: readonly TemplateStepDraft[], typed: TemplateStepDraft | null) =>
  typed ? [...drafts, typed] : [...drafts]

/** What closing a dialog with typed draft steps asks, or null when there are none. */
export function draftsQuestion(count: number): string | null {
  if (count === 0) return null
  const steps = count === 1 ? '1 etapa digitada' : `${count} etapas digitadas`
  return `Fechar e descartar ${steps}?`
}
