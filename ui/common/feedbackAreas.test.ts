import { describe, expect, it } from 'vitest'
import { defineComponent, h } from 'vue'
import { mountWithToolkit, settle } from '../testing/mount'
import ConfirmArea from './ConfirmArea.vue'
import ToastArea from './ToastArea.vue'
import { quoted, useFeedback, type Feedback } from './useFeedback'

// The shell's toast area and confirmation dialog draw a message as written,
// with the name it quotes in an element of its own.

function mountAreas() {
  let feedback!: Feedback
  const Host = defineComponent({
    setup() {
      feedback = useFeedback()
      return () => [h(ToastArea), h(ConfirmArea)]
    },
  })
  mountWithToolkit(Host)
  return feedback
}

const NAME = 'Obra \u202enorte "sul"'

describe('messages quoting a name', () => {
  it.each([
    [
      'the delete question',
      `Excluir o projeto ${quoted(NAME)}? Esta ação não pode ser desfeita.`,
      (f: Feedback, text: string) => f.confirmDelete(text, () => {}),
      '.p-confirmdialog-message',
    ],
    ['a toast', `Projeto ${quoted(NAME)} criado`, (f: Feedback, text: string) => f.done(text), '.p-toast-summary'],
  ])('%s reads as written, the name set apart', async (_, text, show, selector) => {
    show(mountAreas(), text)
    await settle()
    const message = document.querySelector(selector)!
    expect(message.textContent).toBe(text)
    expect([...message.querySelectorAll('bdi')].map((b) => b.textContent)).toEqual([NAME])
  })
})
