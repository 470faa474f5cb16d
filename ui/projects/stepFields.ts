// The title and description fields of one step, as the list rows and the step
// form edit them: each keeps what is typed and, when left, sends a one-field
// patch or shows the stored text again.
import { ref, watch } from 'vue'
import type { Id, Step, StepPatch } from '../../service/types'
import { descriptionPatch, titlePatch } from './stepEdits'

export function useStepFields(step: () => Step, send: (id: Id, patch: StepPatch) => void) {
  const title = ref(step().title)
  const description = ref(step().description ?? '')
  watch(
    () => step().title,
    (t) => (title.value = t),
  )
  watch(
    () => step().description,
    (d) => (description.value = d ?? ''),
  )

  // Escape puts the stored text back, so leaving the field then finds nothing to send.
  function leaveTitle() {
    const patch = titlePatch(title.value, step())
    if (patch) send(step().id, patch)
    else title.value = step().title
  }

  function leaveDescription() {
    const patch = descriptionPatch(description.value, step())
    if (patch) send(step().id, patch)
    else description.value = step().description ?? ''
  }

  function cancelTitle(event: KeyboardEvent) {
    title.value = step().title
    leaveWithoutSaving(event)
  }

  function cancelDescription(event: KeyboardEvent) {
    description.value = step().description ?? ''
    leaveWithoutSaving(event)
  }

  return { title, description, leaveTitle, leaveDescription, cancelTitle, cancelDescription }
}

/** Escape in a field: it is left, and the Escape goes no further (a dialog around it stays open). */
function leaveWithoutSaving(event: KeyboardEvent) {
  event.stopPropagation()
  ;(event.target as HTMLElement | null)?.blur()
}

/** Enter in a one-line field only takes the focus away, which saves it. */
export function blurOnEnter(event: KeyboardEvent) {
  ;(event.target as HTMLElement | null)?.blur()
}
