// What the project panel's events do, shared by the screens that host it
// (running and completed projects): one store call each, with its toast.
// The step actions are provided to the step views under the panel, and each
// step change that succeeds can be undone.
import type { Id, Step, StepDraft, StepPatch, StepStatus } from '../../service/types'
import { useProjectsStore } from '../../state/projects'
import { STEP_FAILURES } from '../common/stepFailures'
import { quoted, useFeedback } from '../common/useFeedback'
import { provideStepActions, type StepActions } from './stepActions'
import { addEntry, moveEntry, removeEntry, reorderEntry, updateEntry } from './history/stepHistory'
import { useStepUndo } from './history/useStepUndo'

/** `afterRemove` runs once a confirmed deletion has succeeded. */
export function useProjectActions(afterRemove: () => unknown = () => undefined) {
  const store = useProjectsStore()
  const feedback = useFeedback()
  const undo = useStepUndo()

  // The open project's steps as they are now, copied, to build the undo of a change.
  const stepsNow = (): Step[] => (store.current?.steps ?? []).map((step) => ({ ...step }))
  const stepNow = (steps: Step[], id: Id) => steps.find((step) => step.id === id)

  const steps: StepActions = {
    async update(id: Id, patch: StepPatch) {
      const before = stepsNow()
      const ok = await feedback.attempt(() => store.updateStep(id, patch), { failure: STEP_FAILURES.update })
      const step = stepNow(before, id)
      if (ok && step) undo.record(updateEntry(step, patch, before))
    },
    async add(draft: StepDraft) {
      let added: Step | null = null
      const ok = await feedback.attempt(async () => (added = await store.addStep(draft)), {
        failure: STEP_FAILURES.add,
      })
      if (ok && added) undo.record(addEntry(added, stepsNow()))
    },
    async remove(id: Id) {
      const before = stepsNow()
      const ok = await feedback.attempt(() => store.removeStep(id), { failure: STEP_FAILURES.remove })
      const step = stepNow(before, id)
      if (ok && step) undo.record(removeEntry(step, before))
    },
    async reorder(ids: Id[]) {
      const before = stepsNow()
      const ok = await feedback.attempt(() => store.reorderSteps(ids), { failure: STEP_FAILURES.reorder })
      if (ok) undo.record(reorderEntry(ids, before))
    },
    // Both start at once: the data service stores the status, then the order.
    async move(id: Id, status: StepStatus, ids: Id[]) {
      const before = stepsNow()
      const done = await Promise.all([
        feedback.attempt(() => store.moveStep(id, status), { failure: STEP_FAILURES.update }),
        feedback.attempt(() => store.reorderSteps(ids), { failure: STEP_FAILURES.reorder }),
      ])
      const step = stepNow(before, id)
      if (done.every(Boolean) && step) undo.record(moveEntry(step, status, ids, before))
    },
  }
  provideStepActions(steps)

  return {
    openProject: (id: Id) => feedback.attempt(() => store.open(id), { failure: 'Falha ao abrir' }),
    removeProject() {
      const project = store.current
      if (!project) return
      const { id, name } = project
      feedback.confirmDelete(`Excluir o projeto ${quoted(name)}? Esta ação não pode ser desfeita.`, async () => {
        const removed = await feedback.attempt(() => store.remove(id), {
          success: 'Projeto excluído',
          failure: 'Falha ao excluir',
        })
        if (removed) await afterRemove()
      })
    },
  }
}
