import { describe, expect, it } from 'vitest'
import { fullIndex, itemTops, listWindow, revealTop, spliceWindow, windowOf } from './listWindow'

// Ten items of 50 px with 10 px gaps: item i spans [60i, 60i + 50).
const TEN = itemTops(Array(10).fill(50), 10)

describe('itemTops', () => {
  it.each([
    [[], 8, [0]],
    [[40], 8, [0, 48]],
    [[40, 20, 30], 5, [0, 45, 70, 105]],
  ])('heights %j with gap %i give %j', (heights, gap, tops) => {
    expect(itemTops(heights, gap)).toEqual(tops)
  })
})

describe('listWindow', () => {
  it.each([
    // viewTop, viewHeight, margin → start, end
    ['the top of the list', 0, 120, 0, 0, 2],
    ['a view ending inside an item takes it', 0, 121, 0, 0, 3],
    ['a view starting in a gap skips the item above', 55, 60, 0, 1, 2],
    ['a view starting inside an item takes it', 49, 60, 0, 0, 2],
    ['a margin widens both sides', 300, 60, 71, 3, 8],
    ['the margin stops at the ends', 0, 600, 500, 0, 10],
    ['a list starting below the view top', -200, 300, 0, 0, 2],
    ['a view past the end of the list', 900, 300, 0, 10, 10],
    ['a view of no height draws the item under it', 130, 0, 0, 2, 3],
  ])('%s: top %i, height %i, margin %i → %i to %i', (_, viewTop, viewHeight, margin, start, end) => {
    const w = listWindow(TEN, 10, viewTop, viewHeight, margin)
    expect([w.start, w.end]).toEqual([start, end])
    // The room left out plus the items drawn is the whole list, whatever the window.
    expect(w.before).toBe(TEN[w.start])
    expect(w.before + (TEN[w.end] - TEN[w.start]) + w.after).toBe(TEN[10])
  })

  it('follows measured heights: a tall item pushes the rest down', () => {
    const tops = itemTops([50, 400, 50, 50], 10)
    expect(listWindow(tops, 10, 100, 200, 0)).toEqual({ start: 1, end: 2, before: 60, after: 120 })
    expect(listWindow(tops, 10, 460, 100, 0)).toEqual({ start: 2, end: 4, before: 470, after: 0 })
  })

  it('an empty list has an empty window', () => {
    expect(listWindow([0], 10, 0, 500, 100)).toEqual({ start: 0, end: 0, before: 0, after: 0 })
  })
})

describe('index mapping between the drawn part and the whole list', () => {
  const list = ['a', 'b', 'c', 'd', 'e', 'f']
  const tops = itemTops(Array(6).fill(10), 0)
  const w = windowOf(tops, 2, 4) // draws c, d

  it.each([
    ['a card moved down within the drawn part', ['d', 'c'], ['a', 'b', 'd', 'c', 'e', 'f']],
    ['a card dropped in from another list', ['c', 'x', 'd'], ['a', 'b', 'c', 'x', 'd', 'e', 'f']],
    ['a card taken out to another list', ['d'], ['a', 'b', 'd', 'e', 'f']],
    ['nothing changed', ['c', 'd'], list],
  ])('%s', (_, drawn, whole) => {
    expect(spliceWindow(list, w, drawn)).toEqual(whole)
  })

  it.each([
    [0, 2],
    [1, 3],
    [2, 4], // dropped just below the last drawn card
  ])('drawn index %i is index %i of the whole list', (index, whole) => {
    expect(fullIndex(w, index)).toBe(whole)
    expect(spliceWindow(list, w, ['c', 'd', 'x'].slice(0, index).concat('*'))[whole]).toBe('*')
  })
})

describe('revealTop', () => {
  it.each([
    ['an item in view stays put', 2, 100, 200, 100],
    ['an item above scrolls to its top', 1, 100, 200, 60],
    ['an item below scrolls so its bottom shows', 6, 100, 200, 210],
    ['an item taller than the view shows its top', 6, 100, 30, 360],
  ])('%s', (_, index, viewTop, viewHeight, top) => {
    expect(revealTop(TEN, 10, index, viewTop, viewHeight)).toBe(top)
  })
})
