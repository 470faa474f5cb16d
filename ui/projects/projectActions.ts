// What the project panel's events do, shared by the screens that host it
// (running and completed projects): one store call each, with its toast.
// The step actions are provided to the step views under the panel.
import type { Id, StepDraft, StepPatch, StepStatus } from '../../service/types'
import { useProjectsStore } from '../../state/projects'
import { quoted, useFeedback } from '../common/useFeedback'
import { provideStepActions, type StepActions } from './stepActions'

/** `afterRemove` runs once a confirmed deletion has succeeded. */
export function useProjectActions(afterRemove: () => unknown = () => undefined) {
  const store = useProjectsStore()
  const feedback = useFeedback()

  const update = (id: Id, patch: StepPatch) =>
    feedback.attempt(() => store.updateStep(id, patch), { failure: 'Falha ao atualizar etapa' })
  const reorder = (ids: Id[]) => feedback.attempt(() => store.reorderSteps(ids), { failure: 'Falha ao reordenar' })
  const steps: StepActions = {
    update,
    add: (draft: StepDraft) => feedback.attempt(() => store.addStep(draft), { failure: 'Falha ao adicionar etapa' }),
    remove: (id: Id) => feedback.attempt(() => store.removeStep(id), { failure: 'Falha ao remover etapa' }),
    reorder,
    // Both start at once: the data service stores the status, then the order.
    move: (id: Id, status: StepStatus, ids: Id[]) =>
      Promise.all([
        feedback.attempt(() => store.moveStep(id, status), { failure: 'Falha ao atualizar etapa' }),
        reorder(ids),
      ]),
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
