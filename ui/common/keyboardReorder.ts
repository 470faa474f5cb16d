// Moving one item of a drag list with the keyboard: pick it up, move it with
// the arrow keys, drop it or put it back. Works on one list (a step list) or
// on several side by side (board columns); the pointer drags of the same
// lists change the same arrays the same way.

/** Where an item stands: which list, which index in it. */
export interface Place {
  list: number
  index: number
}

export type MoveKey = 'up' | 'down' | 'left' | 'right'

/** What a key does to a list that has an item picked up, or to one that has not. */
export type ReorderAction = 'lift' | 'drop' | 'cancel' | MoveKey

const ARROWS: Record<string, MoveKey> = {
  ArrowUp: 'up',
  ArrowDown: 'down',
  ArrowLeft: 'left',
  ArrowRight: 'right',
}

/**
 * The action of a key: Space picks up and drops; while lifted the arrows move
 * and Escape cancels. Keys pressed with Ctrl, Alt, Meta or Shift are left to
 * the page.
 */
export function reorderAction(key: string, lifted: boolean, modified = false): ReorderAction | null {
  if (modified) return null
  if (key === ' ' || key === 'Spacebar') return lifted ? 'drop' : 'lift'
  if (!lifted) return null
  if (key === 'Escape' || key === 'Esc') return 'cancel'
  return ARROWS[key] ?? null
}

/**
 * The place an arrow key moves an item to, or null when it cannot move that
 * way. Up and down move one place within its list. Left and right go to the
 * neighbouring list, at the same index there or at that list's end when it is
 * shorter. `lengths` are the lists' lengths with the item still in its list.
 */
export function moveTarget(lengths: readonly number[], at: Place, key: MoveKey): Place | null {
  const length = lengths[at.list]
  if (length === undefined || at.index < 0 || at.index >= length) return null
  switch (key) {
    case 'up':
      return at.index > 0 ? { list: at.list, index: at.index - 1 } : null
    case 'down':
      return at.index < length - 1 ? { list: at.list, index: at.index + 1 } : null
    case 'left':
    case 'right': {
      const list = at.list + (key === 'left' ? -1 : 1)
      const target = lengths[list]
      if (target === undefined) return null
      return { list, index: Math.min(at.index, target) }
    }
  }
}

/** Moves the item at `from` to `to` in place; `to` is its index after the move. */
export function moveItem<T>(lists: T[][], from: Place, to: Place): void {
  const [item] = lists[from.list].splice(from.index, 1)
  lists[to.list].splice(to.index, 0, item)
}

/** The place of the item with that key, or null. */
export function findPlace<T>(lists: readonly (readonly T[])[], matches: (item: T) => boolean): Place | null {
  for (let list = 0; list < lists.length; list++) {
    const index = lists[list].findIndex(matches)
    if (index >= 0) return { list, index }
  }
  return null
}

export const samePlace = (a: Place, b: Place) => a.list === b.list && a.index === b.index

export type ReorderEvent = 'lift' | 'move' | 'drop' | 'cancel'

/**
 * The sentence the live region reads. `item` names the item (Etapa "Título"),
 * `list` the list it stands in (null for a single list); positions count
 * from 1.
 */
export function announce(
  event: ReorderEvent,
  item: string,
  list: string | null,
  position: number,
  count: number,
): string {
  const where = `${list ? `${list}, ` : ''}posição ${position} de ${count}`
  switch (event) {
    case 'lift':
      return `${item} levantada (${where}). Setas movem, Espaço solta, Esc cancela.`
    case 'move':
      return `${item} movida para ${list ? '' : 'a '}${where}.`
    case 'drop':
      return `${item} solta (${where}).`
    case 'cancel':
      return `Movimento cancelado. ${item} de volta (${where}).`
  }
}
