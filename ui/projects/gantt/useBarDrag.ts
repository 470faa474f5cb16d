// A press on a Gantt bar or one of its handles, followed on the whole window
// until it is let go: a move of whole days reschedules the step (only for a
// user who may edit), a press that moves nothing counts as a click.
import { onBeforeUnmount, ref } from 'vue'
import type { Id, Step, StepPatch } from '../../../service/types'
import { datesPatch, dragDates, dragDays, type DragMode, type GanttRange } from './gantt'

export interface GanttDrag {
  stepId: Id
  mode: DragMode
  startX: number
  dayWidth: number
  origStartIso: string
  origEndIso: string
  curStartIso: string
  curEndIso: string
  canDrag: boolean
  moved: boolean
}

export interface BarDragOptions {
  range: () => GanttRange | null
  canEdit: () => boolean
  /** The dates a drag reached, as a patch of the step. */
  moved: (id: Id, patch: StepPatch) => void
  /** A press without a move of a day, or any press by a user who cannot drag. */
  pressed: (id: Id) => void
}

export function useBarDrag(options: BarDragOptions) {
  const drag = ref<GanttDrag | null>(null)

  function press(event: PointerEvent, step: Step, mode: DragMode) {
    event.stopPropagation()
    const range = options.range()
    if (!range || event.button !== 0) return
    const track = (event.currentTarget as HTMLElement).closest<HTMLElement>('.row-track')
    const width = track?.getBoundingClientRect().width ?? 0
    if (width <= 0) return
    if (options.canEdit()) event.preventDefault()
    // The press keeps the browser from moving the focus: the pressed bar takes
    // it here, so that the keys then act on it and on no other.
    const bar = (event.currentTarget as HTMLElement).closest<HTMLElement>('.bar')
    bar?.focus({ preventScroll: true })
    drag.value = {
      stepId: step.id,
      mode,
      startX: event.clientX,
      dayWidth: width / range.totalDays,
      origStartIso: step.start_date!,
      origEndIso: step.end_date!,
      curStartIso: step.start_date!,
      curEndIso: step.end_date!,
      canDrag: options.canEdit(),
      moved: false,
    }
    window.addEventListener('pointermove', move)
    window.addEventListener('pointerup', release)
    window.addEventListener('pointercancel', abandon)
  }

  function move(event: PointerEvent) {
    const current = drag.value
    if (!current || !current.canDrag) return
    const days = dragDays(event.clientX - current.startX, current.dayWidth)
    if (days !== 0) current.moved = true
    const dates = dragDates(current.mode, current.origStartIso, current.origEndIso, days)
    current.curStartIso = dates.startIso
    current.curEndIso = dates.endIso
  }

  function stopListening() {
    window.removeEventListener('pointermove', move)
    window.removeEventListener('pointerup', release)
    window.removeEventListener('pointercancel', abandon)
  }

  function release() {
    stopListening()
    const ended = drag.value
    drag.value = null
    if (!ended) return
    if (ended.canDrag && ended.moved) {
      const patch = datesPatch(ended.origStartIso, ended.origEndIso, ended.curStartIso, ended.curEndIso)
      if (patch) options.moved(ended.stepId, patch)
      return
    }
    options.pressed(ended.stepId)
  }

  /** The system took the pointer away (a touch turned into a scroll): nothing changes. */
  function abandon() {
    stopListening()
    drag.value = null
  }

  onBeforeUnmount(stopListening)

  return { drag, press }
}
