// Which key press asks to undo or redo a step change: Ctrl+Z undoes,
// Ctrl+Shift+Z and Ctrl+Y redo (Cmd on a Mac keyboard). In a text field
// being edited (typed in since it took the focus) the keys stay with the
// field, for its own text undo; a field that only holds the focus, such as the
// row title the focus moves to after a removal, leaves them to the steps.

type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey' | 'target'>

const TEXT_INPUTS = new Set(['text', 'search', 'email', 'password', 'tel', 'url', 'number', ''])

// The fields typed in since they last took the focus, once tracking starts.
const typedIn = new WeakSet<EventTarget>()
let tracking = false

/** Starts noting which field the user has typed in since it took the focus. */
export function trackTyping(doc: Document = document): void {
  if (tracking) return
  tracking = true
  doc.addEventListener('focusin', (e) => void (e.target && typedIn.delete(e.target)), true)
  doc.addEventListener('input', (e) => void (e.target && typedIn.add(e.target)), true)
}

/** True for a field whose text the user is editing now. */
export function isEditingText(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false
  if (tracking && !typedIn.has(target)) return false
  if (target.isContentEditable) return true
  if (target instanceof HTMLTextAreaElement) return !target.readOnly && !target.disabled
  if (target instanceof HTMLInputElement)
    return TEXT_INPUTS.has(target.getAttribute('type') ?? '') && !target.readOnly && !target.disabled
  return false
}

export function undoKey(event: KeyPress): 'undo' | 'redo' | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || isEditingText(event.target)) return null
  const key = event.key.toLowerCase()
  if (key === 'z') return event.shiftKey ? 'redo' : 'undo'
  if (key === 'y' && !event.shiftKey) return 'redo'
  return null
}
