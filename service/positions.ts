// Positions of the steps of a project or template: the next free position and
// reordering by a list of ids.

/** 0 for an empty list, else one more than the largest position. */
export function nextPosition(steps: readonly { position: number }[]): number {
  let max = -1
  for (const s of steps) if (s.position > max) max = s.position
  return max + 1
}

/**
 * Steps named by the ids take the index of their first mention; unknown and
 * repeated ids use up their index. The steps not named follow in stored
 * order, numbered from the count of those placed. Returns the new stored order.
 */
export function reorderByIds<T extends { id: string; position: number }>(
  steps: readonly T[],
  ids: readonly unknown[],
): T[] {
  const byId = new Map<string, T>()
  for (const s of steps) if (!byId.has(s.id)) byId.set(s.id, s)
  const placed: T[] = []
  const done = new Set<T>()
  ;(Array.isArray(ids) ? ids : []).forEach((id, i) => {
    const step = typeof id === 'string' ? byId.get(id) : undefined
    if (!step || done.has(step)) return
    step.position = i
    placed.push(step)
    done.add(step)
  })
  const rest = steps.filter((s) => !done.has(s))
  rest.forEach((s, k) => {
    s.position = placed.length + k
  })
  return placed.concat(rest)
}

/** Positions from 0 up to this one are sound; anything else is numbered afresh when loaded. */
export const MAX_POSITION = 999_999

const isSound = (p: unknown): boolean => Number.isInteger(p) && (p as number) >= 0 && (p as number) <= MAX_POSITION

/**
 * When any step's stored position is not sound (1e300, -3, 0.5, "0", null,
 * none), numbers all the steps 0, 1, 2, … in the order of their positions:
 * numbers ascending, then the steps without one; ties keep the stored order.
 * The list itself keeps its order. True when it renumbered.
 */
export function renumberUnsound(steps: { position?: unknown }[]): boolean {
  if (steps.every((s) => isSound(s.position))) return false
  const key = (p: unknown) => (typeof p === 'number' && !Number.isNaN(p) ? p : Infinity)
  const order = steps.map((s, i) => ({ s, i, k: key(s.position) }))
  order.sort((x, y) => (x.k === y.k ? x.i - y.i : x.k < y.k ? -1 : 1))
  order.forEach(({ s }, n) => (s.position = n))
  return true
}
