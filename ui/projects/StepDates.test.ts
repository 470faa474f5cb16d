import { describe, expect, it } from 'vitest'
import { defineComponent, h } from 'vue'
import StepDates from './StepDates.vue'
import ConfirmArea from '../common/ConfirmArea.vue'
import { confirmButton, mountStepView, settle } from '../testing/mount'
import { makeStep } from '../testing/step'

// Dates typed into a step's pickers: taken when the field is left, read with
// the year as typed, and a year far from today asked about before it is sent.

const thisYear = new Date().getFullYear()
const step = makeStep({ start_date: `${thisYear}-03-01`, end_date: `${thisYear}-03-20` })

function mountDates() {
  const Host = defineComponent({ render: () => [h(StepDates, { step, canEdit: true }), h(ConfirmArea)] })
  const { w, actions } = mountStepView(Host)
  const field = (label: string) => {
    const forId = Array.from(document.querySelectorAll('label')).find((l) => l.textContent?.trim() === label)!.htmlFor
    return w.get(`[id="${forId}"]`)
  }
  /** Types the text one character at a time, as a user does, then leaves the field. */
  async function type(label: string, text: string) {
    const input = field(label)
    for (let i = 1; i <= text.length; i++) await input.setValue(text.slice(0, i))
    await input.trigger('blur')
    await settle()
  }
  const question = () => document.querySelector('.p-confirmdialog')?.textContent ?? null
  const alert = () => document.querySelector('[role="alert"]')?.textContent ?? null
  return { field, type, question, alert, sent: () => actions.update.mock.calls }
}

describe('typed dates', { timeout: 30_000 }, () => {
  it.each([
    [
      'an end in year 26, before the start',
      'Fim',
      '05/03/0026',
      [],
      `O fim não pode ser antes do início (01/03/${thisYear}).`,
    ],
    [
      'a start in year 9999, after the end',
      'Início',
      '05/03/9999',
      [],
      `O início não pode ser depois do fim (20/03/${thisYear}).`,
    ],
    [
      'an end typed a character at a time',
      'Fim',
      `25/03/${thisYear}`,
      [['s1', { end_date: `${thisYear}-03-25` }]],
      null,
    ],
    ['a start in year 0000', 'Início', '05/03/0000', [], 'Data inválida: use dia/mês/ano, como 05/03/2024.'],
  ])('%s: takes it only once the field is left', async (_, label, text, patches, why) => {
    const { type, sent, alert, question } = mountDates()
    await type(label, text)
    expect(sent()).toEqual(patches)
    expect(alert()).toBe(why)
    expect(question()).toBeNull()
  })

  it.each([
    ['Usar esta data', '05/03/0026', 'Início', [['s1', { start_date: '0026-03-05' }]]],
    ['Usar esta data', `05/03/${thisYear + 1000}`, 'Fim', [['s1', { end_date: `${thisYear + 1000}-03-05` }]]],
    ['Corrigir', `05/03/${thisYear + 1000}`, 'Fim', []],
  ])('asks before a date more than 50 years away; "%s" for %s', async (answer, text, label, patches) => {
    const { type, sent, question, field } = mountDates()
    await type(label, text)
    expect(sent()).toEqual([])
    expect(question()).toContain(`A data ${text} está a mais de 50 anos de hoje. Usar esta data mesmo assim?`)
    confirmButton(answer)!.click()
    await settle()
    expect(sent()).toEqual(patches)
    if (patches.length === 0)
      expect((field(label).element as HTMLInputElement).value).toBe(label === 'Fim' ? `20/03/${thisYear}` : '')
  })
})
