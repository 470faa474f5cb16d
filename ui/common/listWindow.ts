// The arithmetic of a long list drawn in part: which items stand in (or
// near) the visible part of a scrolling area, how much room the items left
// out take above and below, and how an index in the drawn part maps to the
// whole list. Items may differ in height; those not yet drawn count with an
// estimate until they have been measured.

/** The drawn part: items `start` to `end` (exclusive) and the room left for the others. */
export interface ListWindow {
  start: number
  end: number
  /** Height of the items above the drawn part, with their gaps. */
  before: number
  /** Height of the items below the drawn part, with their gaps. */
  after: number
}

export const EMPTY_WINDOW: ListWindow = { start: 0, end: 0, before: 0, after: 0 }

/**
 * The offset of each item's top from the top of the list, plus one more
 * entry: the height of the whole list with one gap after its last item.
 */
export function itemTops(heights: readonly number[], gap: number): number[] {
  const tops = new Array<number>(heights.length + 1)
  tops[0] = 0
  for (let i = 0; i < heights.length; i++) tops[i + 1] = tops[i] + heights[i] + gap
  return tops
}

/** The first index whose value in `sorted` (ascending) is at least `value` (or above it, when `strict`). */
function firstFrom(sorted: readonly number[], value: number, strict: boolean): number {
  let lo = 0
  let hi = sorted.length
  while (lo < hi) {
    const mid = (lo + hi) >>> 1
    if (strict ? sorted[mid] > value : sorted[mid] >= value) hi = mid
    else lo = mid + 1
  }
  return lo
}

/**
 * The items that meet the visible part `[viewTop, viewTop + viewHeight)`
 * of the list, widened by `margin` pixels on both sides. `viewTop` is the
 * scroll offset measured from the top of the list (negative when the list
 * starts below the top of the visible part).
 */
export function listWindow(
  tops: readonly number[],
  gap: number,
  viewTop: number,
  viewHeight: number,
  margin: number,
): ListWindow {
  const count = tops.length - 1
  if (count <= 0) return EMPTY_WINDOW
  const low = viewTop - margin
  const high = viewTop + viewHeight + margin
  // Item i is in when its bottom (tops[i + 1] - gap) is below `low` and its top above `high`.
  const start = Math.min(count, Math.max(0, firstFrom(tops, low + gap, true) - 1))
  const end = Math.max(start, Math.min(count, firstFrom(tops, high, false)))
  return windowOf(tops, start, end)
}

/** The window of items `start` to `end` with the room of the others. */
export function windowOf(tops: readonly number[], start: number, end: number): ListWindow {
  const count = tops.length - 1
  return { start, end, before: tops[start], after: tops[count] - tops[end] }
}

/** The index in the whole list of the item drawn at `index` within the window. */
export const fullIndex = (window: ListWindow, index: number) => window.start + index

/** The whole list after the drawn part (items `start` to `end`) was replaced by `drawn`. */
export function spliceWindow<T>(list: readonly T[], window: ListWindow, drawn: readonly T[]): T[] {
  return [...list.slice(0, window.start), ...drawn, ...list.slice(window.end)]
}

/**
 * The scroll offset (from the top of the list) that shows item `index`
 * whole, moving as little as possible from `viewTop`.
 */
export function revealTop(tops: readonly number[], gap: number, index: number, viewTop: number, viewHeight: number) {
  const top = tops[index]
  const bottom = tops[index + 1] - gap
  if (top < viewTop) return top
  if (bottom > viewTop + viewHeight) return Math.min(top, bottom - viewHeight)
  return viewTop
}
