// The panel's new-step form, shared by its full and compact add forms: what is
// typed in one is there in the other, and an add resets it at once.
import { reactive } from 'vue'
import type { StepDraft } from '../../service/types'

export interface NewStepFields {
  title: string
  description: string
  weight: number
}

export const emptyNewStep = (): NewStepFields => ({ title: '', description: '', weight: 1 })

/** The step an add sends, or null while the title is blank. */
export function newStepDraft(fields: NewStepFields): StepDraft | null {
  const title = fields.title.trim()
  if (title === '') return null
  const description = fields.description.trim()
  return { title, description: description === '' ? null : description, weight: fields.weight }
}

export function useNewStepForm(add: (draft: StepDraft) => void) {
  const fields = reactive(emptyNewStep())
  function submit() {
    const draft = newStepDraft(fields)
    if (!draft) return
    add(draft)
    Object.assign(fields, emptyNewStep())
  }
  return { fields, submit }
}
