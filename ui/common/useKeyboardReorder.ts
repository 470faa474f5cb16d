// The keyboard path of a drag list: Space picks the focused item up, the
// arrow keys move it (up and down within its list, left and right to the
// neighbouring list), Space drops it and Escape puts it back. Each step is
// read out through a polite live region. The item moves in the very arrays
// the lists draw, as a pointer drag moves it, so the list shows it at once.
//
// Usage: bind `onKeydown(event, item)` on each item's element, mark the
// lifted one with `isLifted(key)`, and draw `announcement` in a
// `LiveRegion` beside the lists.
import { computed, nextTick, readonly, ref } from 'vue'
import { announce, findPlace, moveItem, moveTarget, reorderAction, samePlace, type Place } from './keyboardReorder'

export type { Place } from './keyboardReorder'

export interface KeyboardReorderOptions<T> {
  /** The arrays the lists draw, in their order on screen (one for a single list). */
  lists: () => T[][]
  keyOf: (item: T) => string
  /** False while moving is not allowed (for example while a search filters the list). */
  enabled?: () => boolean
  /** How the live region names an item, e.g. Etapa "Título". */
  itemName: (item: T) => string
  /** How the live region names a list; absent (or null) for a single list. */
  listName?: (list: number) => string | null
  /** Gives the focus back to the item's element after it moved. */
  focus: (key: string) => void
  /** The item was dropped at a place other than where it was picked up. */
  onDrop: (item: T, from: Place, to: Place) => void
}

interface Lift {
  key: string
  origin: Place
  at: Place
}

export function useKeyboardReorder<T>(options: KeyboardReorderOptions<T>) {
  const lifted = ref<Lift | null>(null)
  const announcement = ref('')

  const say = (event: Parameters<typeof announce>[0], item: T, at: Place) => {
    const lists = options.lists()
    announcement.value = announce(
      event,
      options.itemName(item),
      options.listName?.(at.list) ?? null,
      at.index + 1,
      lists[at.list].length,
    )
  }

  const refocus = (key: string) => void nextTick(() => options.focus(key))

  function lift(item: T): void {
    const key = options.keyOf(item)
    const at = findPlace(options.lists(), (other) => options.keyOf(other) === key)
    if (!at) return
    lifted.value = { key, origin: at, at }
    say('lift', item, at)
  }

  function move(item: T, to: Place): void {
    const current = lifted.value!
    moveItem(options.lists(), current.at, to)
    lifted.value = { ...current, at: to }
    say('move', item, to)
    refocus(current.key)
  }

  function drop(item: T): void {
    const { origin, at } = lifted.value!
    lifted.value = null
    say('drop', item, at)
    if (!samePlace(origin, at)) options.onDrop(item, origin, at)
  }

  /** Puts a lifted item back where it was picked up; nothing when none is lifted. */
  function cancel(): void {
    const current = lifted.value
    if (!current) return
    lifted.value = null
    const lists = options.lists()
    const item = lists[current.at.list]?.[current.at.index]
    if (item === undefined || options.keyOf(item) !== current.key) return
    if (!samePlace(current.at, current.origin)) moveItem(lists, current.at, current.origin)
    say('cancel', item, current.origin)
    refocus(current.key)
  }

  /** Forgets a lifted item without moving anything (its lists were rebuilt from elsewhere). */
  function forget(): void {
    lifted.value = null
  }

  function onKeydown(event: KeyboardEvent, item: T): void {
    const key = options.keyOf(item)
    const current = lifted.value
    if (current && current.key !== key) return
    if (event.key === 'Tab' && current) {
      cancel()
      return
    }
    const modified = event.ctrlKey || event.altKey || event.metaKey || event.shiftKey
    const action = reorderAction(event.key, current !== null, modified)
    if (!action) return
    if (options.enabled && !options.enabled()) {
      if (current) cancel()
      return
    }
    event.preventDefault()
    event.stopPropagation()
    if (action === 'lift') return lift(item)
    if (action === 'drop') return drop(item)
    if (action === 'cancel') return cancel()
    const lengths = options.lists().map((list) => list.length)
    const to = moveTarget(lengths, current!.at, action)
    if (to) move(item, to)
  }

  return {
    /** Key of the lifted item, or null. */
    liftedKey: computed(() => lifted.value?.key ?? null),
    isLifted: (key: string) => lifted.value?.key === key,
    announcement: readonly(announcement),
    onKeydown,
    cancel,
    forget,
  }
}
