// The orderings of the list operations. Array.prototype.sort is stable, so
// equal keys keep their stored order.

const collator = new Intl.Collator()

/** Descending by created_at (the texts share one form, so text order is time order). */
export function newestFirst<T extends { created_at: string }>(list: readonly T[]): T[] {
  return [...list].sort((a, b) => (a.created_at < b.created_at ? 1 : a.created_at > b.created_at ? -1 : 0))
}

/** Ascending by a name with the locale-aware default collation. */
export function byName<T>(list: readonly T[], name: (item: T) => string): T[] {
  return [...list].sort((a, b) => collator.compare(name(a), name(b)))
}

/** Ascending by position as numbers. */
export function byPosition<T extends { position: number }>(list: readonly T[]): T[] {
  return [...list].sort((a, b) => a.position - b.position)
}
