// The chart's scale and the widths that follow from it: the timeline's width
// (fixed at the scales that scroll, measured at "Projeto inteiro"), the name
// column's, how far the timeline is scrolled sideways, and the moves between
// scales (the group's buttons, Ctrl+plus and Ctrl+minus) that keep the day in
// the middle of the view in the middle.
import { computed, nextTick, onBeforeUnmount, onMounted, ref, watch } from 'vue'
import type { GanttRange } from './gantt'
import {
  NAME_WIDTH,
  defaultScale,
  rememberScale,
  rememberedScale,
  scaleTicks,
  trackWidthPx,
  zoomed,
  type DayWindow,
  type GanttScale,
} from './ganttScale'
import { cappedTrack } from './ganttView'

export interface GanttScaleOptions {
  projectId: () => string
  range: () => GanttRange | null
  /** Today's place in percent of the track, or null. */
  today: () => number | null
  /** The chart's scrolling element. */
  scroller: () => HTMLElement | null
  /** The days drawn; all of them when not given. */
  shownDays?: () => DayWindow
}

export function useGanttScale(options: GanttScaleOptions) {
  const scale = ref<GanttScale>(rememberedScale(options.projectId()) ?? defaultScale(options.range()))
  const nameWidth = ref(NAME_WIDTH.initial)
  const ticks = computed(() => {
    const range = options.range()
    return range ? scaleTicks(range, scale.value, options.shownDays?.()) : []
  })
  const fixedTrack = computed(() => {
    const range = options.range()
    return range ? cappedTrack(trackWidthPx(range, scale.value)) : null
  })
  const chartStyle = computed(() => {
    const px = fixedTrack.value
    return {
      '--name-width': `${nameWidth.value}px`,
      ...(px === null ? {} : { '--track-flex': 'none', '--track-width': `${px}px` }),
    }
  })

  // How far the timeline is scrolled sideways, read once a frame while it scrolls.
  const viewLeft = ref(0)
  let frame = 0
  const readScroll = () => {
    frame = 0
    viewLeft.value = options.scroller()?.scrollLeft ?? 0
  }
  const onScroll = () => {
    if (!frame) frame = requestAnimationFrame(readScroll)
  }
  onMounted(() => options.scroller()?.addEventListener('scroll', onScroll, { passive: true }))
  onBeforeUnmount(() => {
    options.scroller()?.removeEventListener('scroll', onScroll)
    if (frame) cancelAnimationFrame(frame)
  })

  const measuredTrack = ref(0)
  const headTracks = () => options.scroller()?.querySelector<HTMLElement>('.head-tracks') ?? null
  let trackObserver: ResizeObserver | null = null
  onMounted(() => {
    if (typeof ResizeObserver === 'undefined') return
    trackObserver = new ResizeObserver(() => {
      measuredTrack.value = headTracks()?.clientWidth ?? 0
    })
    watch(
      () => options.range() !== null,
      async () => {
        await nextTick()
        trackObserver?.disconnect()
        const el = headTracks()
        if (el) trackObserver?.observe(el)
      },
      { immediate: true },
    )
  })
  onBeforeUnmount(() => trackObserver?.disconnect())
  /** The timeline's width in pixels; 0 until it was measured. */
  const trackPx = computed(() => fixedTrack.value ?? measuredTrack.value)

  function setScale(next: GanttScale) {
    if (next === scale.value) return
    const el = options.scroller()
    const before = trackPx.value
    const visible = el ? el.clientWidth - nameWidth.value : 0
    const middle = el && before > 0 ? (el.scrollLeft + visible / 2) / before : 0
    scale.value = next
    rememberScale(options.projectId(), next)
    void nextTick(() => {
      if (el) el.scrollLeft = Math.max(0, middle * trackPx.value - visible / 2)
    })
  }

  function onKeydown(event: KeyboardEvent) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return
    const direction = ['+', '=', 'Add'].includes(event.key) ? 1 : ['-', 'Subtract'].includes(event.key) ? -1 : 0
    if (direction === 0) return
    event.preventDefault()
    setScale(zoomed(scale.value, direction))
  }

  /** Scrolls today's line to the middle of the view. */
  function showToday() {
    const el = options.scroller()
    const today = options.today()
    if (!el || today === null) return
    const visible = el.clientWidth - nameWidth.value
    el.scrollLeft = Math.max(0, (today / 100) * trackPx.value - visible / 2)
  }

  return { scale, nameWidth, ticks, trackPx, viewLeft, chartStyle, setScale, onKeydown, showToday }
}
