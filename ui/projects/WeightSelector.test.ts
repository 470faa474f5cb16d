import { describe, expect, it } from 'vitest'
import WeightSelector from './WeightSelector.vue'
import { mountWithToolkit } from '../testing/mount'

describe('WeightSelector', () => {
  it('shows the weight as filled dots in a labelled radio group', () => {
    const w = mountWithToolkit(WeightSelector, { props: { modelValue: 3 } })
    expect(w.get('[role="radiogroup"]').attributes('aria-label')).toBe('Peso da etapa')
    const dots = w.findAll('[role="radio"]')
    expect(dots.map((d) => d.text())).toEqual(['Peso 1', 'Peso 2', 'Peso 3', 'Peso 4', 'Peso 5'])
    expect(dots.map((d) => d.classes('filled'))).toEqual([true, true, true, false, false])
    expect(dots.map((d) => d.attributes('aria-checked'))).toEqual(['false', 'false', 'true', 'false', 'false'])
  })

  it('the small dots of the board cards are named by labels', () => {
    const w = mountWithToolkit(WeightSelector, { props: { modelValue: 2, size: 'small' } })
    const dots = w.findAll('[role="radio"]')
    expect(dots.map((d) => d.attributes('aria-label'))).toEqual(['Peso 1', 'Peso 2', 'Peso 3', 'Peso 4', 'Peso 5'])
    expect(dots.map((d) => d.attributes('aria-checked'))).toEqual(['false', 'true', 'false', 'false', 'false'])
  })

  it.each([
    ['a higher weight', 5, false, [[5]]],
    ['the current weight (callers ignore it)', 3, false, [[3]]],
    ['any weight while disabled', 5, true, undefined],
  ])('a click on %s', async (_, n, disabled, emitted) => {
    const w = mountWithToolkit(WeightSelector, { props: { modelValue: 3, disabled } })
    await w.findAll('[role="radio"]')[n - 1].trigger('click')
    expect(w.emitted('update:modelValue')).toEqual(emitted)
  })

  it('moves the weight with the arrow keys, within 1 to 5', async () => {
    const w = mountWithToolkit(WeightSelector, { props: { modelValue: 5 } })
    await w.get('[role="radiogroup"]').trigger('keydown', { key: 'ArrowRight' })
    await w.get('[role="radiogroup"]').trigger('keydown', { key: 'ArrowLeft' })
    expect(w.emitted('update:modelValue')).toEqual([[4]])
  })

  it('takes the focus to the dot it chose, so Tab leaves from the chosen weight', async () => {
    const w = mountWithToolkit(WeightSelector, { props: { modelValue: 2 } })
    const dots = w.findAll('[role="radio"]')
    ;(dots[1].element as HTMLElement).focus()
    await dots[1].trigger('keydown', { key: 'ArrowRight' })
    expect(document.activeElement).toBe(dots[2].element)
    await w.setProps({ modelValue: 3 })
    expect(dots.map((d) => d.attributes('tabindex'))).toEqual(['-1', '-1', '0', '-1', '-1'])
    w.unmount()
  })
})
