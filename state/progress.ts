// Progress of a project from the weights of its steps.

/**
 * Percent of the weight that is done, 0 to 100. The quotient is taken first
 * and then scaled, so 23 of 40 gives 57 (0.575 × 100 lies just below 57.5);
 * halves round upward. A project without weight is at 0.
 */
export function progressPercent(weightDone: number, weightTotal: number): number {
  if (weightTotal === 0) return 0
  return Math.round((weightDone / weightTotal) * 100)
}
