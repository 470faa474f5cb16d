// Undo and redo of the open project's step changes: Ctrl+Z, Ctrl+Shift+Z or
// Ctrl+Y, and the "Desfazer" button of the toast each change shows. The
// history lives as long as the project stays open on the hosting screen.
import { onBeforeUnmount, onMounted, watch } from 'vue'
import { isCompleted } from '../../../service'
import type { Id } from '../../../service/types'
import { useProjectsStore } from '../../../state/projects'
import { useFeedback } from '../../common/useFeedback'
import { createStepHistory, type HistoryEntry, type RunCall } from './stepHistory'
import { trackTyping, undoKey } from './undoKeys'

export function useStepUndo() {
  const store = useProjectsStore()
  const feedback = useFeedback()
  const history = createStepHistory()

  // Each call of an undo or redo is the store action the change itself used.
  const run: RunCall = async (call) => {
    switch (call.kind) {
      case 'update':
        return store.updateStep(call.id, call.patch)
      case 'reorder':
        return store.reorderSteps(call.order)
      case 'remove':
        return store.removeStep(call.id)
      case 'restore': {
        const { title, description, weight, start_date, end_date, status, id } = call.step
        const made = await store.addStep({ title, description, weight, start_date, end_date })
        if (!made) throw new Error('Projeto não encontrado')
        if (status !== made.status) await store.updateStep(made.id, { status })
        await store.reorderSteps(call.order.map((x) => (x === id ? made.id : x)))
        return made.id
      }
    }
  }

  // Undos and redos run one after the other, in the order asked: three quick
  // Ctrl+Z take back three changes.
  let queue: Promise<void> = Promise.resolve()
  function replay(side: 'undo' | 'redo'): Promise<void> {
    feedback.withdrawUndo()
    queue = queue.then(async () => {
      try {
        const entry = await history[side](run)
        if (entry) feedback.noted(side === 'undo' ? 'Alteração desfeita' : 'Alteração refeita', entry.label)
      } catch (failure) {
        feedback.failed(side === 'undo' ? 'Falha ao desfazer' : 'Falha ao refazer', failure)
      }
    })
    return queue
  }

  /** Keeps a change that succeeded and offers to take it back. */
  function record(entry: HistoryEntry): void {
    history.record(entry)
    feedback.offerUndo(entry.label, () => {
      // Only the latest change is offered; an older toast's button does nothing.
      if (history.latest() === entry) return replay('undo')
    })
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

  // The last pending step done (by a change, an undo or a redo): say where the project went.
  watch(
    () => [store.current?.id, store.current ? isCompleted(store.current) : false] as [Id | undefined, boolean],
    ([id, complete], [wasId, wasComplete]) => {
      if (id && id === wasId && complete && !wasComplete)
        feedback.noted('Projeto concluído', 'Todas as etapas estão concluídas: o projeto agora está em "Concluídos".')
    },
  )

  return { record, undo: () => replay('undo'), redo: () => replay('redo') }
}
