import { describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import Toast from 'primevue/toast'
import ConfirmDialog from 'primevue/confirmdialog'
import { mountWithToolkit, settle } from '../testing/mount'
import { quoted, useFeedback, type Feedback } from './useFeedback'

// A host with the shell's toast area and confirmation dialog, handing out its feedback helper.
function mountFeedback() {
  let feedback!: Feedback
  const Host = defineComponent({
    setup() {
      feedback = useFeedback()
      return () => [h(Toast), h(ConfirmDialog)]
    },
  })
  mountWithToolkit(Host)
  return feedback
}

const toastTexts = () => [...document.querySelectorAll('.p-toast-message')].map((t) => t.textContent?.trim())
const button = (name: string) =>
  [...document.querySelectorAll<HTMLButtonElement>('.p-confirmdialog button')].find(
    (b) => b.textContent?.trim() === name,
  )

describe('useFeedback', () => {
  it('shows a success with its summary only and a failure with the message as detail', async () => {
    const feedback = mountFeedback()
    feedback.done('Projeto criado')
    feedback.failed('Falha ao excluir', new Error('Projeto não encontrado'))
    await settle()
    expect(toastTexts()).toEqual(['Projeto criado', 'Falha ao excluirProjeto não encontrado'])
  })

  it.each([
    ['success', async () => undefined, true, ['Salvo']],
    ['failure', async () => Promise.reject(new Error('name is required')), false, ['Falha ao salvarname is required']],
  ])('attempt reports a %s', async (_, action, ok, texts) => {
    const feedback = mountFeedback()
    expect(await feedback.attempt(action, { success: 'Salvo', failure: 'Falha ao salvar' })).toBe(ok)
    await settle()
    expect(toastTexts()).toEqual(texts)
  })

  it.each([
    ['Excluir', 1],
    ['Cancelar', 0],
  ])('asks before deleting and runs only on accept (%s)', async (choice, runs) => {
    const feedback = mountFeedback()
    const run = vi.fn()
    feedback.confirmDelete(`Excluir o projeto ${quoted('Site "novo"')}? Esta ação não pode ser desfeita.`, run)
    await settle()
    const dialog = document.querySelector('.p-confirmdialog')!
    expect(dialog.textContent).toContain('Confirmar exclusão')
    expect(dialog.textContent).toContain('Excluir o projeto "Site "novo""? Esta ação não pode ser desfeita.')
    expect(dialog.querySelector('.pi-exclamation-triangle')).not.toBeNull()
    expect(button('Excluir')?.className).toContain('p-button-danger')
    button(choice)!.click()
    await settle()
    expect(run).toHaveBeenCalledTimes(runs)
  })
})
