// The title and description fields of one step, as the list rows and the step
// form edit them: each keeps what is typed and, when left, sends a one-field
// patch or shows the stored text again. Once the patch is answered the field
// shows the stored text, so a refused one does not stay on screen.
import { nextTick, ref, watch, type Ref } from 'vue'
import type { Id, Step, StepPatch } from '../../service/types'
import { descriptionPatch, titlePatch } from './stepEdits'

export function useStepFields(step: () => Step, send: (id: Id, patch: StepPatch) => unknown) {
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

  // Sends what the field holds and, once answered, shows the stored text,
  // unless the user has typed something else there meanwhile.
  async function save(field: Ref<string>, patch: StepPatch | null, stored: () => string) {
    const sent = field.value
    if (patch) {
      await send(step().id, patch)
      await nextTick()
    }
    if (field.value === sent) field.value = stored()
  }

  // Escape puts the stored text back, so leaving the field then finds nothing to send.
  const leaveTitle = () => save(title, titlePatch(title.value, step()), () => step().title)
  const leaveDescription = () =>
    save(description, descriptionPatch(description.value, step()), () => step().description ?? '')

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
