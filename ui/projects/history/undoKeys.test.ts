import { describe, expect, it } from 'vitest'
import { isEditingText, trackTyping, undoKey } from './undoKeys'

trackTyping()

function field(html: string): HTMLElement {
  document.body.innerHTML = html
  const el = document.body.firstElementChild as HTMLElement
  el.focus()
  return el
}
const type = (el: HTMLElement) => el.dispatchEvent(new Event('input', { bubbles: true }))

describe('which key press undoes or redoes a step change', () => {
  it.each([
    [{ key: 'z', ctrlKey: true }, 'undo'],
    [{ key: 'Z', ctrlKey: true, shiftKey: true }, 'redo'],
    [{ key: 'y', ctrlKey: true }, 'redo'],
    [{ key: 'z', metaKey: true }, 'undo'],
    [{ key: 'z' }, null],
    [{ key: 'z', ctrlKey: true, altKey: true }, null],
    [{ key: 'y', ctrlKey: true, shiftKey: true }, null],
  ])('%o → %s', (press, side) => {
    const event = { ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, target: document.body, ...press }
    expect(undoKey(event)).toBe(side)
  })
})

describe('a text field keeps the keys only while it is being edited', () => {
  it.each(['<input type="text">', '<textarea></textarea>'])(
    "%s: typed in → its own; focused only → the steps'",
    (html) => {
      const el = field(html)
      expect(isEditingText(el)).toBe(false)
      type(el)
      expect(isEditingText(el)).toBe(true)
      el.blur()
      el.focus()
      expect(isEditingText(el)).toBe(false)
    },
  )

  it('a read-only field or a button never keeps them', () => {
    const readOnly = field('<input type="text" readonly>')
    type(readOnly)
    expect(isEditingText(readOnly)).toBe(false)
    const button = field('<button>x</button>')
    type(button)
    expect(isEditingText(button)).toBe(false)
  })
})
