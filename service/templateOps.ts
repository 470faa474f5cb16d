// Listing, opening, creating and removing templates and changing their steps.
import { fail } from './errors'
import { findTemplate, findTemplateStep } from './lookups'
import { newestFirst } from './order'
import { nextPosition, reorderByIds } from './positions'
import { copyTemplateStep, summarizeTemplate, templateWithSteps } from './records'
import type { Runtime } from './runtime'
import type {
  Id,
  NewTemplateInput,
  Template,
  TemplateStep,
  TemplateStepDraft,
  TemplateStepPatch,
  TemplateSummary,
  TemplateWithSteps,
} from './types'
import { newId, normalizeWeight, timestamp, trimOrNull, trimText } from './values'

function newTemplateStep(templateId: Id, draft: TemplateStepDraft, position: number): TemplateStep {
  return {
    id: newId(),
    template_id: templateId,
    title: trimText(draft.title),
    description: trimOrNull(draft.description),
    weight: normalizeWeight(draft.weight),
    position,
  }
}

export function templateOps(rt: Runtime) {
  return {
    listTemplates(): Promise<TemplateSummary[]> {
      return rt.read(async (tx) => {
        await tx.requireUser()
        return newestFirst(tx.db.templates).map(summarizeTemplate)
      })
    },

    getTemplate(templateId: Id): Promise<TemplateWithSteps> {
      return rt.read(async (tx) => {
        await tx.requireUser()
        return templateWithSteps(findTemplate(tx.db, templateId))
      })
    },

    createTemplate(input: NewTemplateInput): Promise<TemplateWithSteps> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const name = trimText(input?.name)
        if (name === '') fail('name is required')
        const template: Template = {
          id: newId(),
          name,
          description: trimOrNull(input.description),
          created_at: timestamp(rt.now()),
          steps: [],
        }
        ;(input.steps ?? []).forEach((draft, i) => {
          if (trimText(draft?.title) !== '') template.steps.push(newTemplateStep(template.id, draft, i))
        })
        tx.db.templates.unshift(template)
        return templateWithSteps(template)
      })
    },

    removeTemplate(templateId: Id): Promise<void> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        tx.db.templates = tx.db.templates.filter((t) => t.id !== templateId)
      })
    },

    addTemplateStep(templateId: Id, draft: TemplateStepDraft): Promise<TemplateStep> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const template = findTemplate(tx.db, templateId)
        if (trimText(draft?.title) === '') fail('title is required')
        const step = newTemplateStep(template.id, draft, nextPosition(template.steps))
        template.steps.push(step)
        return copyTemplateStep(step)
      })
    },

    updateTemplateStep(stepId: Id, patch: TemplateStepPatch): Promise<TemplateStep> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const { step } = findTemplateStep(tx.db, stepId)
        const p = patch ?? {}
        if (p.title !== undefined) step.title = trimText(p.title)
        if (p.description !== undefined) step.description = trimOrNull(p.description)
        if (p.weight !== undefined) step.weight = normalizeWeight(p.weight)
        return copyTemplateStep(step)
      })
    },

    removeTemplateStep(stepId: Id): Promise<void> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const { step, template } = findTemplateStep(tx.db, stepId)
        template.steps.splice(template.steps.indexOf(step), 1)
      })
    },

    reorderTemplateSteps(templateId: Id, stepIds: Id[]): Promise<void> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const template = findTemplate(tx.db, templateId)
        template.steps = reorderByIds(template.steps, stepIds)
      })
    },
  }
}
