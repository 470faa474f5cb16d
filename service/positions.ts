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

/** Positions from 0 up to this one are sound; any other has its steps numbered afresh when loaded. */
export const MAX_POSITION = 1_000_000

/** A stored position read as a number: a text of a number counts, anything else is 0. */
function positionOf(v: unknown): number {
  const n = typeof v === 'string' && v.trim() !== '' ? Number(v) : v
  return typeof n === 'number' && Number.isFinite(n) ? n : 0
}

const isSound = (p: number): boolean => Number.isInteger(p) && p >= 0 && p <= MAX_POSITION

/**
 * The stored positions of one project's or template's steps, read as numbers
 * ("3" is 3, anything that is no number 0). When any is not a whole number
 * from 0 to MAX_POSITION (1e300, -3, 0.5), all the steps are numbered 0, 1,
 * 2, … in the order of their positions, ties in stored order; the list itself
 * keeps its order. True when a stored position was replaced (a missing one
 * filled in with 0 replaces nothing).
 */
export function repairPositions(steps: { position?: unknown }[]): boolean {
  let changed = false
  for (const s of steps) {
    const p = positionOf(s.position)
    if ('position' in s && !Object.is(s.position, p)) changed = true
    s.position = p
  }
  const read = steps as { position: number }[]
  if (read.every((s) => isSound(s.position))) return changed
  read
    .map((s, i) => ({ s, i }))
    .sort((x, y) => x.s.position - y.s.position || x.i - y.i)
    .forEach(({ s }, n) => (s.position = n))
  return true
}
