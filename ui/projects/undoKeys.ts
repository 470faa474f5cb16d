// Which key press asks to undo or redo a step change: Ctrl+Z undoes,
// Ctrl+Shift+Z and Ctrl+Y redo (Cmd on a Mac keyboard). In a text field
// being edited the keys stay with the field, for its own text undo.

type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey' | 'target'>

const TEXT_INPUTS = new Set(['text', 'search', 'email', 'password', 'tel', 'url', 'number', ''])

/** True for a field whose text the user can edit now. */
export function isEditingText(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false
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
