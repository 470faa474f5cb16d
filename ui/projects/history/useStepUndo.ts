// Undo and redo of the open project's step changes: Ctrl+Z, Ctrl+Shift+Z or
// Ctrl+Y, and the "Desfazer" button of the toast each change shows. The
// history lives as long as the project stays open on the hosting screen.
import { onBeforeUnmount, onMounted, watch } from 'vue'
import { isCompleted } from '../../../service'
import type { Id, Step } from '../../../service/types'
import { useAuthStore } from '../../../state/auth'
import { useProjectsStore } from '../../../state/projects'
import { useFeedback } from '../../common/useFeedback'
import { createStepHistory, orderOf, UndoConflict, type Change, type HistoryEntry, type RunCall } from './stepHistory'
import { trackTyping, undoKey } from './undoKeys'

export function useStepUndo() {
  const store = useProjectsStore()
  const feedback = useFeedback()
  const history = createStepHistory()

  // Adds `step` again with its fields, status and place in `order`; answers with its new id.
  async function restore(step: Step, order: Id[]): Promise<Id> {
    const { title, description, weight, start_date, end_date, status, id } = step
    const made = await store.addStep({ title, description, weight, start_date, end_date })
    if (!made) throw new Error('Projeto não encontrado')
    if (status !== made.status) await store.updateStep(made.id, { status })
    await store.reorderSteps(order.map((x) => (x === id ? made.id : x)))
    return made.id
  }

  // Each call of an undo or redo is the store action the change itself used.
  const run: RunCall = async (call) => {
    switch (call.kind) {
      case 'update':
        return store.updateStep(call.id, call.patch)
      case 'reorder':
        return store.reorderSteps(call.order)
      case 'remove':
        return store.removeStep(call.id)
      case 'restore':
        return restore(call.step, call.order)
      case 'putBack': {
        const steps = store.current?.steps ?? []
        const step = steps.find((s) => s.id === call.id)
        if (!step) throw new Error('Passo não encontrado')
        const now = { ...step, ...call.fields }
        const order = orderOf(steps)
        await store.removeStep(call.id)
        return restore(now, order)
      }
    }
  }

  // Undos and redos run one after the other, in the order asked: three quick
  // Ctrl+Z take back three changes.
  let queue: Promise<void> = Promise.resolve()
  function replay(side: 'undo' | 'redo', entry?: HistoryEntry): Promise<void> {
    feedback.withdrawUndo()
    // The change an undo takes back is the latest one when it is asked for.
    const which = entry ?? history.ticket()
    queue = queue.then(async () => {
      try {
        const replayed = side === 'undo' ? await history.undo(run, which) : await history.redo(run)
        // The change's own toast may have come after the undo was asked.
        feedback.withdrawUndo()
        if (replayed) feedback.noted(side === 'undo' ? 'Alteração desfeita' : 'Alteração refeita', replayed.label)
      } catch (failure) {
        if (failure instanceof UndoConflict) feedback.failed('Não foi possível desfazer', failure)
        else feedback.failed(side === 'undo' ? 'Falha ao desfazer' : 'Falha ao refazer', failure)
      }
    })
    return queue
  }

  /**
   * Keeps a change as it starts, so that an undo asked before its write is
   * answered waits for it; once it has succeeded, offers to take it back.
   */
  function record(change: Change): void {
    history.record(change)
    void Promise.resolve(change).then(
      (entry) => entry && feedback.offerUndo(entry.label, () => replay('undo', entry)),
      () => undefined,
    )
  }

  function onKeydown(event: KeyboardEvent) {
    if (!store.current) return
    const side = undoKey(event)
    if (!side) return
    event.preventDefault()
    void replay(side)
  }
  onMounted(() => {
    trackTyping()
    window.addEventListener('keydown', onKeydown)
  })
  onBeforeUnmount(() => {
    window.removeEventListener('keydown', onKeydown)
    feedback.withdrawUndo()
  })

  // Another project, or none: the history starts afresh.
  watch(
    () => store.current?.id,
    () => {
      history.clear()
      feedback.withdrawUndo()
    },
  )

  // The last pending step done (by a change, an undo or a redo): say where the
  // project went. Only administrators have the completed projects' screen.
  const auth = useAuthStore()
  watch(
    () => [store.current?.id, store.current ? isCompleted(store.current) : false] as [Id | undefined, boolean],
    ([id, complete], [wasId, wasComplete]) => {
      if (!id || id !== wasId || !complete || wasComplete) return
      feedback.noted(
        'Projeto concluído',
        auth.isAdmin
          ? 'Todas as etapas estão concluídas: o projeto agora está em "Concluídos".'
          : 'Todas as etapas estão concluídas: o projeto sai da lista de projetos em andamento. Só administradores veem os projetos concluídos.',
      )
    },
  )

  return { record, undo: () => replay('undo'), redo: () => replay('redo') }
}
