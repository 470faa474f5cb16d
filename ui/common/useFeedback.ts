// The page's one way of telling the user how an action went: toasts for
// outcomes and the delete confirmation. Screens use these and never spell
// toast lives, severities or the confirmation's labels themselves.
import { useToast } from 'primevue/usetoast'
import { useConfirm } from 'primevue/useconfirm'
import { errorText } from '../../state/errorText'

export const SUCCESS_LIFE = 2500
export const FAILURE_LIFE = 5000

/** A name as delete questions show it: between straight double quotation marks. */
export const quoted = (name: string) => `"${name}"`

export interface Feedback {
  /** A success toast: summary only. */
  done(summary: string): void
  /** A failure toast: the action's summary, the failure's message as detail. */
  failed(summary: string, failure: unknown): void
  /** A warning toast that stays until the user closes it. */
  warned(summary: string, detail: string): void
  /**
   * Runs an action; on success shows `success` (when given) and resolves true,
   * on failure shows `failure` with the message and resolves false.
   */
  attempt(action: () => Promise<unknown>, texts: { success?: string; failure: string }): Promise<boolean>
  /** Asks "Confirmar exclusão" with the message; `run` only on "Excluir". */
  confirmDelete(message: string, run: () => unknown): void
}

export function useFeedback(): Feedback {
  const toast = useToast()
  const confirm = useConfirm()

  const done = (summary: string) => toast.add({ severity: 'success', summary, life: SUCCESS_LIFE })
  const failed = (summary: string, failure: unknown) =>
    toast.add({ severity: 'error', summary, detail: errorText(failure), life: FAILURE_LIFE })

  return {
    done,
    failed,
    warned: (summary, detail) => toast.add({ severity: 'warn', summary, detail }),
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
      confirm.require({
        header: 'Confirmar exclusão',
        message,
        icon: 'pi pi-exclamation-triangle',
        rejectProps: { label: 'Cancelar', severity: 'secondary', outlined: true },
        acceptProps: { label: 'Excluir', severity: 'danger' },
        accept: () => void run(),
      })
    },
  }
}
