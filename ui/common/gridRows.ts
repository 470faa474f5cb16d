// A grid of cards cut into rows, so that a long grid can be drawn a row at a
// time (ui/common/useListWindow.ts): how many columns of at least `min`
// pixels fit a width, as CSS's repeat(auto-fill, minmax(min, 1fr)) makes
// them, and the rows of items for that many columns.

/** The columns that `repeat(auto-fill, minmax(min, 1fr))` with gaps of `gap` makes in `width`. */
export function gridColumns(width: number, min: number, gap: number): number {
  if (!(width > 0)) return 1
  return Math.max(1, Math.floor((width + gap) / (min + gap)))
}

export interface GridRow<T> {
  /** The key of the row's first item and the row's length: the same row keeps its key. */
  key: string
  items: T[]
}

export function gridRows<T>(items: readonly T[], columns: number, keyOf: (item: T) => string): GridRow<T>[] {
  const rows: GridRow<T>[] = []
  const n = Math.max(1, Math.floor(columns))
  for (let i = 0; i < items.length; i += n) {
    const slice = items.slice(i, i + n)
    rows.push({ key: `${keyOf(slice[0])}/${slice.length}`, items: slice })
  }
  return rows
}
