import { beforeEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { useOpeningFocus } from './useOpeningFocus'

let opening: ReturnType<typeof useOpeningFocus>
beforeEach(() => {
  document.body.innerHTML = `
    <button id="opener">Novo</button>
    <div role="dialog"><button id="close">x</button>
      <div class="content"><input id="name" autofocus><input id="doc"></div></div>
    <input id="outside">`
  opening = useOpeningFocus()
  opening.content.value = document.querySelector<HTMLElement>('.content')
  opening.content.value!.addEventListener('focusin', opening.onFocusin)
})
const el = (id: string) => document.getElementById(id) as HTMLElement
const marked = () => [...document.querySelectorAll('[autofocus]')].map((e) => e.id)

describe('useOpeningFocus', () => {
  it.each([
    ['the opening button', 'opener', 'name'],
    ["the dialog's close button", 'close', 'name'],
    ['a field outside the dialog', 'outside', 'name'],
    ['the first field itself', 'name', 'name'],
    ['another field of the dialog', 'doc', 'doc'],
  ])('with the focus on %s as the dialog shows, leaves it on #%s → #%s', async (_, from, to) => {
    el(from).focus()
    opening.onShow()
    await nextTick()
    expect(document.activeElement?.id).toBe(to)
  })

  it('moves the mark to the field the user reaches, so the end of the opening keeps it there', () => {
    el('doc').focus()
    expect(marked()).toEqual(['doc'])
    el('close').focus()
    expect(marked()).toEqual(['doc'])
    el('name').focus()
    expect(marked()).toEqual(['name'])
  })
})
