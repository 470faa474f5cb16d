// Templates and the one open template with its steps.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { dataService } from '../service/shared'
import type {
  Id,
  NewTemplateInput,
  TemplateStepDraft,
  TemplateStepPatch,
  TemplateSummary,
  TemplateWithSteps,
} from '../service/types'
import { appendStep, applyPositions, dropStep, mergeStep } from './steps'

/** Only the fields a template step's edit may carry; anything else is dropped. */
function templateStepPatch(patch: TemplateStepPatch): TemplateStepPatch {
  const sent: TemplateStepPatch = {}
  if (patch.title !== undefined) sent.title = patch.title
  if (patch.description !== undefined) sent.description = patch.description
  if (patch.weight !== undefined) sent.weight = patch.weight
  return sent
}

export const useTemplatesStore = defineStore('templates', () => {
  const templates = ref<TemplateSummary[]>([])
  const current = ref<TemplateWithSteps | null>(null)
  const loading = ref(false)

  async function fetchAll(): Promise<void> {
    loading.value = true
    try {
      templates.value = await dataService().listTemplates()
    } finally {
      loading.value = false
    }
  }

  /** Opens a template. A failure leaves `current` as it was. */
  async function open(templateId: Id): Promise<void> {
    loading.value = true
    try {
      current.value = await dataService().getTemplate(templateId)
    } finally {
      loading.value = false
    }
  }

  /** Creates a template; it is listed and open afterwards. */
  async function create(input: NewTemplateInput): Promise<TemplateWithSteps> {
    const made = await dataService().createTemplate(input)
    await fetchAll()
    current.value = made
    return made
  }

  async function remove(templateId: Id): Promise<void> {
    await dataService().removeTemplate(templateId)
    if (current.value?.id === templateId) current.value = null
    await fetchAll()
  }

  // Copies the open template's step count onto its entry in the list.
  function syncListEntry(): void {
    const template = current.value
    if (!template) return
    const index = templates.value.findIndex((entry) => entry.id === template.id)
    if (index >= 0) templates.value[index] = { ...templates.value[index], steps_count: template.steps_count }
  }

  // Answers apply to whatever `current` holds when they arrive: a step added
  // to a template that was closed or replaced meanwhile is not put elsewhere.
  async function addStep(draft: TemplateStepDraft): Promise<void> {
    const template = current.value
    if (!template) return
    const step = await dataService().addTemplateStep(template.id, draft)
    if (current.value?.id !== template.id) return
    appendStep(current.value.steps, step)
    current.value.steps_count = current.value.steps.length
    syncListEntry()
  }

  /** Sends only title, description and weight. Counts do not change. */
  async function updateStep(stepId: Id, patch: TemplateStepPatch): Promise<void> {
    if (!current.value) return
    const step = await dataService().updateTemplateStep(stepId, templateStepPatch(patch))
    if (current.value) mergeStep(current.value.steps, step)
  }

  async function removeStep(stepId: Id): Promise<void> {
    if (!current.value) return
    await dataService().removeTemplateStep(stepId)
    if (!current.value) return
    dropStep(current.value.steps, stepId)
    current.value.steps_count = current.value.steps.length
    syncListEntry()
  }

  /**
   * Shows the new order at once by setting positions, then stores it. On a
   * failure the open template is reloaded and the failure passes on (the
   * reload's own failure instead, if that fails too).
   */
  async function reorderSteps(stepIds: Id[]): Promise<void> {
    const template = current.value
    if (!template) return
    applyPositions(template.steps, stepIds)
    try {
      await dataService().reorderTemplateSteps(template.id, stepIds)
    } catch (failure) {
      if (current.value) await open(current.value.id)
      throw failure
    }
  }

  function clearCurrent(): void {
    current.value = null
  }

  return {
    templates,
    current,
    loading,
    fetchAll,
    open,
    create,
    remove,
    addStep,
    updateStep,
    removeStep,
    reorderSteps,
    clearCurrent,
  }
})
