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
import { withLoading } from './loading'
import { reorderOpen, whileOpen } from './openItem'
import { appendStep, dropStep, mergeStep } from './steps'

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
    await withLoading(loading, async () => {
      templates.value = await dataService().listTemplates()
    })
  }

  /** Opens a template. A failure leaves `current` as it was. */
  async function open(templateId: Id): Promise<void> {
    await withLoading(loading, async () => {
      current.value = await dataService().getTemplate(templateId)
    })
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

  // Step answers apply only while the same template is still open.
  async function addStep(draft: TemplateStepDraft): Promise<void> {
    await whileOpen(
      current,
      (template) => dataService().addTemplateStep(template.id, draft),
      (template, step) => {
        appendStep(template.steps, step)
        template.steps_count = template.steps.length
        syncListEntry()
      },
    )
  }

  /** Sends only title, description and weight. Counts do not change. */
  async function updateStep(stepId: Id, patch: TemplateStepPatch): Promise<void> {
    await whileOpen(
      current,
      () => dataService().updateTemplateStep(stepId, templateStepPatch(patch)),
      (template, step) => mergeStep(template.steps, step),
    )
  }

  async function removeStep(stepId: Id): Promise<void> {
    await whileOpen(
      current,
      () => dataService().removeTemplateStep(stepId),
      (template) => {
        dropStep(template.steps, stepId)
        template.steps_count = template.steps.length
        syncListEntry()
      },
    )
  }

  /** Shows the new order at once, then stores it; a failure reloads the open template. */
  async function reorderSteps(stepIds: Id[]): Promise<void> {
    await reorderOpen(current, stepIds, (templateId, ids) => dataService().reorderTemplateSteps(templateId, ids), open)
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
