// Dialogs put the cursor in their first field once their opening animation
// ends. A user quick enough to have clicked into another field by then keeps
// it: what they type must not land in the first field.
const TYPING = 'input, textarea, select, [contenteditable="true"]'

export function focusFirstField(field: HTMLElement | null | undefined): void {
  const active = document.activeElement
  const typingElsewhere =
    active instanceof HTMLElement &&
    active !== field &&
    active.matches(TYPING) &&
    active.closest('[role="dialog"]') !== null
  if (!typingElsewhere) field?.focus()
}
