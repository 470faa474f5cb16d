// Name order of the catalogue lists.

const collator = new Intl.Collator()

/**
 * A copy of `items` in ascending order of `name`, with the user's locale's
 * default collation ("alfa" before "Beta"). Stable: equal names keep their order.
 */
export function sortByName<T>(items: readonly T[], name: (item: T) => string): T[] {
  return [...items].sort((a, b) => collator.compare(name(a), name(b)))
}
