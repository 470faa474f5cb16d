// Where the cursor goes when a form dialog opens. The toolkit's dialog, once
// its opening animation ends, focuses the element of its content marked
// `autofocus` (or else its close button). A dialog built on these handlers
// puts the cursor in its marked first field as soon as it shows, and moves
// the mark to whatever element of its content the user reaches meanwhile, so
// the end of the animation leaves the cursor where the user put it.
//
//   const opening = useOpeningFocus()
//   <Dialog @show="opening.onShow"> <div :ref="opening.content" @focusin="opening.onFocusin"> …
import { nextTick, ref } from 'vue'

export function useOpeningFocus() {
  const content = ref<HTMLElement | null>(null)

  function onShow() {
    void nextTick(() => {
      const root = content.value
      if (!root || root.contains(document.activeElement)) return
      root.querySelector<HTMLElement>('[autofocus]')?.focus()
    })
  }

  function onFocusin(event: FocusEvent) {
    const root = content.value
    const target = event.target
    if (!root || !(target instanceof HTMLElement) || target.hasAttribute('autofocus')) return
    for (const marked of root.querySelectorAll('[autofocus]')) marked.removeAttribute('autofocus')
    target.setAttribute('autofocus', '')
  }

  return { content, onShow, onFocusin }
}
