// Which days of the timeline are in and near the view of the chart's
// scrolling element, followed as it scrolls sideways or changes size.
import { computed, onBeforeUnmount, onMounted, ref } from 'vue'
import type { GanttRange } from './gantt'
import type { DayWindow } from './ganttScale'
import { shownDays } from './ganttView'

export interface TrackViewOptions {
  range: () => GanttRange | null
  /** The timeline's width in pixels; 0 until measured. */
  trackPx: () => number
  nameWidth: () => number
  /** The chart's scrolling element. */
  scroller: () => HTMLElement | null
}

export function useTrackView(options: TrackViewOptions) {
  const left = ref(0)
  // Until the chart is measured, the window's width stands for the view's.
  const width = ref(typeof window === 'undefined' ? 1280 : window.innerWidth)

  function read() {
    const el = options.scroller()
    if (!el) return
    left.value = el.scrollLeft
    if (el.clientWidth > 0) width.value = Math.max(1, el.clientWidth - options.nameWidth())
  }

  let frame = 0
  const onScroll = () => {
    if (frame) return
    frame = requestAnimationFrame(() => {
      frame = 0
      read()
    })
  }
  let observer: ResizeObserver | null = null
  onMounted(() => {
    const el = options.scroller()
    el?.addEventListener('scroll', onScroll, { passive: true })
    if (el && typeof ResizeObserver !== 'undefined') {
      observer = new ResizeObserver(read)
      observer.observe(el)
    }
    read()
  })
  onBeforeUnmount(() => {
    options.scroller()?.removeEventListener('scroll', onScroll)
    observer?.disconnect()
    if (frame) cancelAnimationFrame(frame)
  })

  /** The timeline's width, or the view's while the timeline is not measured. */
  const trackPx = computed(() => options.trackPx() || width.value)

  // The same object while the days drawn are the same: a scroll within them redraws nothing.
  let held: DayWindow = { from: 0, to: 0 }
  /** The day offsets drawn. */
  const shown = computed<DayWindow>(() => {
    const range = options.range()
    const next = range ? shownDays(range.totalDays, trackPx.value, left.value, width.value) : { from: 0, to: 0 }
    if (next.from !== held.from || next.to !== held.to) held = next
    return held
  })

  return { shown, trackPx }
}
