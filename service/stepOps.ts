// Adding, changing, removing and reordering the steps of a project.
import { fail } from './errors'
import { findProject, findStep } from './lookups'
import { nextPosition, reorderByIds } from './positions'
import { copyStep } from './records'
import type { Runtime } from './runtime'
import { isStepStatus } from './storedFields'
import type { Id, Step, StepDraft, StepPatch } from './types'
import { asStored, newId, normalizeWeight, trimOrNull, trimText } from './values'

export const INVALID_STATUS = 'status precisa ser todo, doing ou done'

/** A new step from a draft whose title is not blank. */
export function newStep(projectId: Id, draft: StepDraft, position: number): Step {
  return {
    id: newId(),
    project_id: projectId,
    title: trimText(draft.title),
    description: trimOrNull(draft.description),
    weight: normalizeWeight(draft.weight),
    status: 'todo',
    position,
    start_date: asStored(draft.start_date) ?? null,
    end_date: asStored(draft.end_date) ?? null,
  }
}

/** A common user may send a status, and dates only when they are null. */
function onlyStatus(patch: StepPatch): boolean {
  return (
    patch.title === undefined &&
    patch.weight === undefined &&
    patch.description === undefined &&
    (patch.start_date === undefined || patch.start_date === null) &&
    (patch.end_date === undefined || patch.end_date === null)
  )
}

export function stepOps(rt: Runtime) {
  return {
    addStep(projectId: Id, draft: StepDraft): Promise<Step> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const project = findProject(tx.db, projectId)
        if (trimText(draft?.title) === '') fail('title is required')
        const step = newStep(project.id, draft, nextPosition(project.steps))
        project.steps.push(step)
        return copyStep(step)
      })
    },

    updateStep(stepId: Id, patch: StepPatch): Promise<Step> {
      return rt.write(async (tx) => {
        const caller = await tx.requireUser()
        const p = patch ?? {}
        if (caller.role !== 'admin' && !onlyStatus(p))
          fail('Apenas admin pode alterar título, peso, descrição ou datas')
        const { step } = findStep(tx.db, stepId)
        const status = asStored(p.status)
        if (status !== undefined && !isStepStatus(status)) fail(INVALID_STATUS)
        if (p.title !== undefined) step.title = trimText(p.title)
        if (p.description !== undefined) step.description = trimOrNull(p.description)
        if (p.weight !== undefined) step.weight = normalizeWeight(p.weight)
        if (status !== undefined) step.status = status
        if (p.start_date !== undefined && p.start_date !== null) step.start_date = asStored(p.start_date)
        if (p.end_date !== undefined && p.end_date !== null) step.end_date = asStored(p.end_date)
        return copyStep(step)
      })
    },

    removeStep(stepId: Id): Promise<void> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const { step, project } = findStep(tx.db, stepId)
        project.steps.splice(project.steps.indexOf(step), 1)
      })
    },

    reorderSteps(projectId: Id, stepIds: Id[]): Promise<void> {
      return rt.write(async (tx) => {
        await tx.requireUser()
        const project = findProject(tx.db, projectId)
        project.steps = reorderByIds(project.steps, stepIds)
      })
    },
  }
}
