// A long list drawn in part: only the items in (or near) the visible part of
// its scrolling area are drawn, and the list's top and bottom padding keeps
// the room of the others, so the scroll bar stays true. Item heights are
// measured once drawn; items not drawn yet count with the measured average.
//
// Usage: draw `drawn` inside the `list` element, give that element
// `padding-top: window.before` and `padding-bottom: window.after`, and mark
// each item's element with its key in the data attribute `keyData`.
import { computed, onBeforeUnmount, onMounted, ref, watch } from 'vue'
import { EMPTY_WINDOW, itemTops, listWindow, revealTop, type ListWindow } from './listWindow'

export interface ListWindowOptions<T> {
  items: () => readonly T[]
  keyOf: (item: T) => string
  /** The scrolling element. */
  scroller: () => HTMLElement | null
  /** The element whose children are the drawn items. */
  list: () => HTMLElement | null
  /** Height of an item before any was measured, in pixels. */
  estimate: number
  /** How far beyond the visible part items are drawn once the list is on screen, in pixels. */
  margin?: number
  /** While true the drawn part does not change (a drag holds the drawn elements). */
  frozen?: () => boolean
  /** The data attribute (as a `dataset` name) that holds an item element's key. */
  keyData: string
}

export function useListWindow<T>(options: ListWindowOptions<T>) {
  const margin = options.margin ?? 400
  // The first frame shows only what is in view; the margin is drawn after it.
  const widened = ref(false)
  const heights = new Map<string, number>()
  const measured = ref(0) // bumped when a measured height changes
  const viewTop = ref(0)
  const viewHeight = ref(typeof window === 'undefined' ? 800 : window.innerHeight)
  let gap = 0
  let average = options.estimate

  const tops = computed(() => {
    void measured.value
    return itemTops(
      options.items().map((item) => heights.get(options.keyOf(item)) ?? average),
      gap,
    )
  })

  let held: ListWindow = EMPTY_WINDOW
  const current = computed(() => {
    if (options.frozen?.()) return held
    const next = listWindow(tops.value, gap, viewTop.value, viewHeight.value, widened.value ? margin : 0)
    // Keep the same object while the drawn part is the same: nothing redraws.
    if (next.start !== held.start || next.end !== held.end || next.before !== held.before || next.after !== held.after)
      held = next
    return held
  })
  const drawn = computed(() => options.items().slice(current.value.start, current.value.end))

  /** Where the list starts within the scrolling content. */
  function listOffset(scroller: HTMLElement, list: HTMLElement): number {
    return list.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop
  }

  function readView() {
    const scroller = options.scroller()
    const list = options.list()
    if (!scroller || !list) return
    viewTop.value = scroller.scrollTop - listOffset(scroller, list)
    if (scroller.clientHeight > 0) viewHeight.value = scroller.clientHeight
  }

  /** Reads the heights of the drawn items; elements not laid out (height 0) are left alone. */
  function measure() {
    const list = options.list()
    if (!list) return
    gap = parseFloat(getComputedStyle(list).rowGap) || 0
    let changed = false
    for (const el of list.children) {
      const key = (el as HTMLElement).dataset?.[options.keyData]
      if (!key) continue
      const height = el.getBoundingClientRect().height
      if (height <= 0) continue
      if (Math.abs((heights.get(key) ?? -1) - height) > 0.5) {
        heights.set(key, height)
        changed = true
      }
    }
    if (!changed) return
    let sum = 0
    for (const h of heights.values()) sum += h
    average = sum / heights.size
    measured.value++
  }

  /** Scrolls so that item `index` shows whole; it is drawn after the next update. */
  function reveal(index: number) {
    const scroller = options.scroller()
    const list = options.list()
    if (!scroller || !list || index < 0 || index >= tops.value.length - 1) return
    readView()
    const top = revealTop(tops.value, gap, index, viewTop.value, viewHeight.value)
    if (top === viewTop.value) return
    scroller.scrollTop = top + listOffset(scroller, list)
    viewTop.value = top
  }

  /** Scrolls so that item `index` starts `inset` pixels below the top of the view (a sticky head's height). */
  function revealAtTop(index: number, inset = 0) {
    const scroller = options.scroller()
    const list = options.list()
    if (!scroller || !list || index < 0 || index >= tops.value.length - 1) return
    scroller.scrollTop = Math.max(0, tops.value[index] - inset + listOffset(scroller, list))
    readView()
  }

  let frame = 0
  const onScroll = () => {
    if (frame) return
    frame = requestAnimationFrame(() => {
      frame = 0
      readView()
    })
  }
  let observer: ResizeObserver | null = null
  let unmounted = false

  // Reading sizes forces a layout: the first frame is drawn from the estimate
  // (the window's height, items of the estimated height, no margin); the
  // view, the heights and the margin follow once that frame is painted.
  function settle() {
    if (unmounted) return
    const scroller = options.scroller()
    if (scroller && typeof ResizeObserver !== 'undefined') {
      observer = new ResizeObserver(() => {
        readView()
        measure()
      })
      observer.observe(scroller)
    }
    readView()
    measure()
    widened.value = true
  }

  onMounted(() => {
    options.scroller()?.addEventListener('scroll', onScroll, { passive: true })
    requestAnimationFrame(() => setTimeout(settle, 0))
  })
  // Measured again when other items are drawn (not on every change of an item's fields).
  watch(
    () => drawn.value.map(options.keyOf).join(' '),
    () => {
      if (widened.value) measure()
    },
    { flush: 'post' },
  )
  onBeforeUnmount(() => {
    unmounted = true
    options.scroller()?.removeEventListener('scroll', onScroll)
    observer?.disconnect()
    if (frame) cancelAnimationFrame(frame)
  })

  return {
    /** The drawn part and the room of the others. */
    window: current,
    /** The items drawn, in order. */
    drawn,
    reveal,
    revealAtTop,
  }
}
