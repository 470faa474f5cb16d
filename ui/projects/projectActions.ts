// What the project panel's events do, shared by the screens that host it
// (running and completed projects): one store call each, with its toast.
import type { Id, StepDraft, StepPatch } from '../../service/types'
import { useProjectsStore } from '../../state/projects'
import { quoted, useFeedback } from '../common/useFeedback'

/** `afterRemove` runs once a confirmed deletion has succeeded. */
export function useProjectActions(afterRemove: () => unknown = () => undefined) {
  const store = useProjectsStore()
  const feedback = useFeedback()

  return {
    openProject: (id: Id) => feedback.attempt(() => store.open(id), { failure: 'Falha ao abrir' }),
    updateStep: (id: Id, patch: StepPatch) =>
      feedback.attempt(() => store.updateStep(id, patch), { failure: 'Falha ao atualizar etapa' }),
    addStep: (draft: StepDraft) =>
      feedback.attempt(() => store.addStep(draft), { failure: 'Falha ao adicionar etapa' }),
    removeStep: (id: Id) => feedback.attempt(() => store.removeStep(id), { failure: 'Falha ao remover etapa' }),
    reorderSteps: (ids: Id[]) => feedback.attempt(() => store.reorderSteps(ids), { failure: 'Falha ao reordenar' }),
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
