import { afterEach, describe, expect, it } from 'vitest'
import { defineComponent, h, ref } from 'vue'
import type { VueWrapper } from '@vue/test-utils'
import PasswordField from './PasswordField.vue'
import { attributesHolding, mountWithToolkit } from '../testing/mount'

let wrapper: VueWrapper | null = null
afterEach(() => {
  wrapper?.unmount()
  wrapper = null
  document.body.innerHTML = ''
})

function mountField() {
  const value = ref('')
  const Host = defineComponent(
    () => () =>
      h(PasswordField, {
        modelValue: value.value,
        'onUpdate:modelValue': (v: string) => (value.value = v),
        inputId: 'pw',
        autocomplete: 'new-password',
        placeholder: 'Senha',
        maxlength: 200,
      }),
  )
  wrapper = mountWithToolkit(Host)
  const input = () => wrapper!.find('#pw').element as HTMLInputElement
  return { w: wrapper, value, input }
}

describe('PasswordField', () => {
  it('keeps the typed text in the property only, also while shown and after a change from outside', async () => {
    const { w, value, input } = mountField()
    await w.find('#pw').setValue('segredo-123')
    expect(value.value).toBe('segredo-123')
    expect(attributesHolding('segredo-123')).toEqual([])
    await w.find('button[aria-label="Mostrar senha"]').trigger('click')
    expect(input().type).toBe('text')
    expect(attributesHolding('segredo-123')).toEqual([])
    value.value = 'outra-senha-9'
    await w.vm.$nextTick()
    expect(input().value).toBe('outra-senha-9')
    expect(attributesHolding('outra-senha-9')).toEqual([])
    value.value = ''
    await w.vm.$nextTick()
    expect(input().value).toBe('')
  })

  it('the eye button shows and hides the text; attributes given go to the input', async () => {
    const { w, input } = mountField()
    expect(input().type).toBe('password')
    expect(input().getAttribute('autocomplete')).toBe('new-password')
    expect(input().getAttribute('maxlength')).toBe('200')
    expect(input().getAttribute('placeholder')).toBe('Senha')
    await w.find('button[aria-label="Mostrar senha"]').trigger('click')
    expect(input().type).toBe('text')
    await w.find('button[aria-label="Ocultar senha"]').trigger('click')
    expect(input().type).toBe('password')
  })
})
