import { describe, expect, it } from 'vitest'
import StepDatePicker from './StepDatePicker.vue'
import { mountWithToolkit, settle } from '../testing/mount'

// A date typed into the field that cannot be taken is explained the same way
// whether the user presses Enter or leaves the field.

const finish = {
  Enter: (field: HTMLInputElement) =>
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true })),
  Tab: (field: HTMLInputElement) => field.blur(),
}

describe('StepDatePicker, a typed date that cannot be taken', () => {
  it.each([
    ['31/02/2027', 'Enter', 'Data inexistente: fevereiro de 2027 tem 28 dias.'],
    ['31/02/2027', 'Tab', 'Data inexistente: fevereiro de 2027 tem 28 dias.'],
    ['05/03/27', 'Enter', 'Data inválida: use dia/mês/ano, como 05/03/2024.'],
    ['05/03/27', 'Tab', 'Data inválida: use dia/mês/ano, como 05/03/2024.'],
  ] as const)('%s then %s: says why and sends nothing', async (typed, key, told) => {
    const w = mountWithToolkit(StepDatePicker, { props: { label: 'Início', value: '2027-02-10' } })
    const field = w.get('input').element as HTMLInputElement
    field.focus()
    field.value = typed
    field.dispatchEvent(new Event('input', { bubbles: true }))
    finish[key](field)
    await settle()
    expect(w.find('[role="alert"]').text()).toBe(told)
    expect(w.emitted('pick')).toBeUndefined()
  })
})
