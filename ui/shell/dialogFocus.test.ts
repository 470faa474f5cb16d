import { beforeEach, describe, expect, it } from 'vitest'
import { focusFirstField } from './dialogFocus'

beforeEach(() => {
  document.body.innerHTML = `
    <button id="opener">Novo</button>
    <div role="dialog"><button id="close">x</button><input id="name"><input id="doc"></div>
    <input id="outside">`
})
const el = (id: string) => document.getElementById(id) as HTMLElement

describe('focusFirstField', () => {
  it.each([
    ['the opening button', 'opener', 'name'],
    ["the dialog's close button", 'close', 'name'],
    ['a field outside the dialog', 'outside', 'name'],
    ['the first field itself', 'name', 'name'],
    ['another field of the dialog', 'doc', 'doc'],
  ])('with the focus on %s, leaves it on #%s → #%s', (_, from, to) => {
    el(from).focus()
    focusFirstField(el('name'))
    expect(document.activeElement?.id).toBe(to)
  })
})
