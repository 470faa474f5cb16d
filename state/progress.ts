// Progress of a project from the weights of its steps, and the counts that
// feed it.
import type { Step } from '../service/types'

/**
 * Percent of the weight that is done, 0 to 100. The quotient is taken first
 * and then scaled, so 23 of 40 gives 57 (0.575 × 100 lies just below 57.5);
 * halves round upward. A project without weight is at 0.
 */
export function progressPercent(weightDone: number, weightTotal: number): number {
  if (weightTotal === 0) return 0
  return Math.round((weightDone / weightTotal) * 100)
}

export interface StepCounts {
  steps_count: number
  steps_done_count: number
  weight_total: number
  weight_done: number
}

/** The four summary counts of a project, worked out from its steps. */
export function countSteps(steps: readonly Pick<Step, 'status' | 'weight'>[]): StepCounts {
  const counts: StepCounts = { steps_count: steps.length, steps_done_count: 0, weight_total: 0, weight_done: 0 }
  for (const step of steps) {
    counts.weight_total += step.weight
    if (step.status === 'done') {
      counts.steps_done_count += 1
      counts.weight_done += step.weight
    }
  }
  return counts
}
