// Reaching into an open dialog, which the toolkit teleports to the document.
import { settle } from './mount'

/** The button of the open dialog whose text is the label. */
export function dialogButton(label: string): HTMLButtonElement {
  const found = [...document.querySelectorAll<HTMLButtonElement>('.p-dialog button')].find(
    (b) => b.textContent?.trim() === label,
  )
  if (!found) throw new Error(`no dialog button "${label}"`)
  return found
}

/** Types into the input the selector finds the way a keyboard does: the value, then an input event. */
export async function typeInto(selector: string, text: string): Promise<void> {
  const el = document.querySelector<HTMLInputElement>(selector)
  if (!el) throw new Error(`no input ${selector}`)
  el.value = text
  el.dispatchEvent(new Event('input', { bubbles: true }))
  await settle()
}
