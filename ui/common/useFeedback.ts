// The page's one way of telling the user how an action went: toasts for
// outcomes and the delete confirmation. Screens use these and never spell
// toast lives, severities or the confirmation's labels themselves.
import { useToast } from 'primevue/usetoast'
import { useConfirm } from 'primevue/useconfirm'
import type { ToastMessageOptions } from 'primevue/toast'
import { errorText } from '../../state/errorText'

export const SUCCESS_LIFE = 2500
export const FAILURE_LIFE = 5000
export const NOTICE_LIFE = 4000
/** How long a change can be taken back from its toast. */
export const UNDO_LIFE = 6000

/** A toast's one button (the toast area draws it under the text). */
export interface ToastAction {
  label: string
  run: () => unknown
}

/** A name as delete questions show it: between straight double quotation marks. */
export const quoted = (name: string) => `"${name}"`

export interface Feedback {
  /** A success toast: summary only. */
  done(summary: string): void
  /** A failure toast: the action's summary, the failure's message as detail. */
  failed(summary: string, failure: unknown): void
  /** A warning toast that stays until the user closes it. */
  warned(summary: string, detail: string): void
  /** An information toast. */
  noted(summary: string, detail?: string): void
  /**
   * An information toast naming a change, with a "Desfazer" button that runs
   * `undo` and closes the toast. It replaces the previous such toast, whose
   * change is no longer the latest.
   */
  offerUndo(summary: string, undo: () => unknown): void
  /** Closes the toast of `offerUndo`, if it is still shown. */
  withdrawUndo(): void
  /**
   * Runs an action; on success shows `success` (when given) and resolves true,
   * on failure shows `failure` with the message and resolves false.
   */
  attempt(action: () => Promise<unknown>, texts: { success?: string; failure: string }): Promise<boolean>
  /** Asks "Confirmar exclusão" with the message; `run` only on "Excluir". */
  confirmDelete(message: string, run: () => unknown): void
  /** Asks before typed work is thrown away; `run` only on "Descartar". */
  confirmDiscard(message: string, run: () => unknown): void
  /** Asks before an unlikely date is stored; `run` only on "Usar esta data", `kept` otherwise. */
  confirmDate(message: string, run: () => unknown, kept: () => unknown): void
}

// The one toast offering an undo, page-wide.
let undoOffer: ToastMessageOptions | null = null

export function useFeedback(): Feedback {
  const toast = useToast()
  const confirm = useConfirm()

  function withdrawUndo() {
    if (undoOffer) toast.remove(undoOffer)
    undoOffer = null
  }

  // A question whose "yes" loses something: it opens on the button that keeps
  // it, so Enter on a question just opened loses nothing.
  function ask(
    header: string,
    message: string,
    [keep, lose]: [string, string],
    run: () => unknown,
    kept?: () => unknown,
  ) {
    confirm.require({
      header,
      message,
      icon: 'pi pi-exclamation-triangle',
      rejectProps: { label: keep, severity: 'secondary', outlined: true },
      acceptProps: { label: lose, severity: 'danger' },
      defaultFocus: 'reject',
      accept: () => void run(),
      reject: () => void kept?.(),
      onHide: () => void kept?.(),
    })
  }

  const done = (summary: string) => toast.add({ severity: 'success', summary, life: SUCCESS_LIFE })
  const failed = (summary: string, failure: unknown) =>
    toast.add({ severity: 'error', summary, detail: errorText(failure), life: FAILURE_LIFE })

  return {
    done,
    failed,
    warned: (summary, detail) => toast.add({ severity: 'warn', summary, detail }),
    noted: (summary, detail) => toast.add({ severity: 'info', summary, detail, life: NOTICE_LIFE }),
    offerUndo(summary, undo) {
      withdrawUndo()
      const action: ToastAction = {
        label: 'Desfazer',
        run: () => {
          if (undoOffer === offer) withdrawUndo()
          return undo()
        },
      }
      const offer = { severity: 'info', summary, life: UNDO_LIFE, action } as ToastMessageOptions
      undoOffer = offer
      toast.add(offer)
    },
    withdrawUndo,
    async attempt(action, texts) {
      try {
        await action()
      } catch (failure) {
        failed(texts.failure, failure)
        return false
      }
      if (texts.success) done(texts.success)
      return true
    },
    confirmDelete(message, run) {
      ask('Confirmar exclusão', message, ['Cancelar', 'Excluir'], run)
    },
    confirmDiscard(message, run) {
      ask('Descartar alterações?', message, ['Continuar editando', 'Descartar'], run)
    },
    confirmDate(message, run, kept) {
      ask('Confirmar data', message, ['Corrigir', 'Usar esta data'], run, kept)
    },
  }
}
