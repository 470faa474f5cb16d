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

  // Field changes whose writes are on their way. Texts and the weight show
  // only once stored, so a change made meanwhile must count them as done to
  // know what it changes from.
  const writing = new Set<{ id: Id; patch: StepPatch }>()

  // The open project's steps as they will be once the changes on their way
  // are stored, copied, to build the undo of a change.
  const stepsNow = (): Step[] =>
    (store.current?.steps ?? []).map((step) => {
      const shown = { ...step }
      for (const w of writing) if (w.id === step.id) Object.assign(shown, w.patch)
      return shown
    })
  const stepNow = (steps: Step[], id: Id) => steps.find((step) => step.id === id)

  // Each change takes its place in the history as it starts; the entry is
  // kept only if the change succeeds.
  const steps: StepActions = {
    async update(id: Id, patch: StepPatch) {
      const step = stepNow(stepsNow(), id)
      const w = { id, patch }
      writing.add(w)
      const ok = feedback
        .attempt(() => store.updateStep(id, patch), { failure: STEP_FAILURES.update })
        .finally(() => writing.delete(w))
      undo.record(ok.then((ok) => (ok && step ? updateEntry(step, patch) : null)))
      await ok
    },
    async add(draft: StepDraft) {
      let added: Step | null = null
      const ok = feedback.attempt(async () => (added = await store.addStep(draft)), {
        failure: STEP_FAILURES.add,
      })
      undo.record(ok.then((ok) => (ok && added ? addEntry(added, stepsNow()) : null)))
      await ok
    },
    async remove(id: Id) {
      const before = stepsNow()
      const ok = feedback.attempt(() => store.removeStep(id), { failure: STEP_FAILURES.remove })
      const step = stepNow(before, id)
      undo.record(ok.then((ok) => (ok && step ? removeEntry(step, before) : null)))
      await ok
    },
    async reorder(ids: Id[]) {
      const before = stepsNow()
      const ok = feedback.attempt(() => store.reorderSteps(ids), { failure: STEP_FAILURES.reorder })
      undo.record(ok.then((ok) => (ok ? reorderEntry(ids, before) : null)))
      await ok
    },
    // Both start at once: the data service stores the status, then the order.
    async move(id: Id, status: StepStatus, ids: Id[]) {
      const before = stepsNow()
      const done = Promise.all([
        feedback.attempt(() => store.moveStep(id, status), { failure: STEP_FAILURES.update }),
        feedback.attempt(() => store.reorderSteps(ids), { failure: STEP_FAILURES.reorder }),
      ])
      const step = stepNow(before, id)
      undo.record(done.then((done) => (done.every(Boolean) && step ? moveEntry(step, status, ids, before) : null)))
      await done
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
