// Local changes to the step list a store holds for its open project or
// template, shared by the projects and templates stores.
import { isStepStatus } from '../service'
import type { Step, StepPatch } from '../service/types'

interface Positioned {
  id: string
  position: number
}

/**
 * Gives each step named in `ids` its index there as position. The order of
 * `steps` itself is left alone, and steps not named keep their positions.
 */
export function applyPositions(steps: Positioned[], ids: readonly string[]): void {
  const byId = new Map(steps.map((step) => [step.id, step]))
  ids.forEach((id, index) => {
    const step = byId.get(id)
    if (step) step.position = index
  })
}

/**
 * Replaces the step with the answer's id by the answer, keeping the position
 * the list holds for it: an answer built before a reorder that is still on
 * its way carries the former position, and taking it would undo the reorder
 * on screen. Returns false when the list does not hold the step.
 */
export function mergeStep<T extends Positioned>(steps: T[], answer: T): boolean {
  const index = steps.findIndex((step) => step.id === answer.id)
  if (index < 0) return false
  steps[index] = { ...answer, position: steps[index].position }
  return true
}

/** Appends the step unless the list already holds it (a reload may have brought it). */
export function appendStep<T extends { id: string }>(steps: T[], step: T): void {
  if (!steps.some((s) => s.id === step.id)) steps.push(step)
}

/** Drops the step with that id, if the list holds it. */
export function dropStep<T extends { id: string }>(steps: T[], id: string): void {
  const index = steps.findIndex((step) => step.id === id)
  if (index >= 0) steps.splice(index, 1)
}

/**
 * The part of a step's patch a view may show before the answer: a status
 * (one of the three) and planned dates given as dates, which are stored as
 * sent. The rest waits for the stored step.
 */
export function shownAtOnce(patch: StepPatch): Partial<Pick<Step, 'status' | 'start_date' | 'end_date'>> {
  const shown: Partial<Pick<Step, 'status' | 'start_date' | 'end_date'>> = {}
  if (patch.status !== undefined && isStepStatus(patch.status)) shown.status = patch.status
  if (typeof patch.start_date === 'string') shown.start_date = patch.start_date
  if (typeof patch.end_date === 'string') shown.end_date = patch.end_date
  return shown
}
