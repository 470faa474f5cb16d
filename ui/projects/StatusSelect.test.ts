import { describe, expect, it } from 'vitest'
import StatusSelect from './StatusSelect.vue'
import { mountWithToolkit, settle } from '../testing/mount'

async function chooseOption(w: ReturnType<typeof mountWithToolkit>, label: string) {
  await w.get('.status-select').trigger('click')
  await settle()
  const option = Array.from(document.querySelectorAll('[role="option"]')).find((o) => o.textContent?.includes(label))
  option!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))
  await settle()
}

describe('StatusSelect', () => {
  it('draws the status as a classed pill and offers the three statuses in order', async () => {
    const w = mountWithToolkit(StatusSelect, { props: { modelValue: 'doing' } })
    expect(w.get('.status-select').classes()).toContain('status-doing')
    expect(w.get('.status-select').text()).toContain('Em andamento')
    await w.get('.status-select').trigger('click')
    await settle()
    const options = Array.from(document.querySelectorAll('[role="option"]')).map((o) => o.textContent?.trim())
    expect(options).toEqual(['A fazer', 'Em andamento', 'Concluída'])
  })

  it.each([
    ['another status', 'Concluída', [['done']]],
    ['the current status', 'Em andamento', undefined],
  ])('choosing %s', async (_, label, emitted) => {
    const w = mountWithToolkit(StatusSelect, { props: { modelValue: 'doing' } })
    await chooseOption(w, label)
    expect(w.emitted('update:modelValue')).toEqual(emitted)
  })
})
