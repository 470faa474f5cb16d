import { describe, expect, it, vi } from 'vitest'
import { nextTick, reactive } from 'vue'
import { useKeyboardReorder } from './useKeyboardReorder'

function setup(enabled = () => true) {
  const lists = reactive([['a', 'b'], ['c'], [] as string[]])
  const onDrop = vi.fn()
  const focus = vi.fn()
  const names = ['A fazer', 'Em andamento', 'Concluída']
  const reorder = useKeyboardReorder<string>({
    lists: () => lists,
    keyOf: (id) => id,
    enabled,
    itemName: (id) => `Etapa "${id}"`,
    listName: (i) => names[i],
    focus,
    onDrop,
  })
  const press = (item: string, key: string, init: KeyboardEventInit = {}) => {
    const event = new KeyboardEvent('keydown', { key, cancelable: true, ...init })
    reorder.onKeydown(event, item)
    return event
  }
  return { lists, onDrop, focus, reorder, press }
}

describe('keyboard pick-up, move, drop and cancel', () => {
  it('moves across lists and within one, then reports the drop once with both places', async () => {
    const { lists, onDrop, focus, reorder, press } = setup()
    expect(press('b', ' ').defaultPrevented).toBe(true)
    expect(reorder.liftedKey.value).toBe('b')
    press('b', 'ArrowRight')
    expect(lists).toEqual([['a'], ['c', 'b'], []])
    expect(reorder.announcement.value).toBe('Etapa "b" movida para Em andamento, posição 2 de 2.')
    press('b', 'ArrowUp')
    expect(lists).toEqual([['a'], ['b', 'c'], []])
    await nextTick()
    expect(focus).toHaveBeenLastCalledWith('b')
    expect(onDrop).not.toHaveBeenCalled()
    press('b', ' ')
    expect(reorder.liftedKey.value).toBeNull()
    expect(onDrop).toHaveBeenCalledOnce()
    expect(onDrop).toHaveBeenCalledWith('b', { list: 0, index: 1 }, { list: 1, index: 0 })
  })

  it('Escape puts the item back and reports nothing', () => {
    const { lists, onDrop, reorder, press } = setup()
    press('a', ' ')
    press('a', 'ArrowRight')
    press('a', 'ArrowRight')
    const escape = press('a', 'Escape')
    expect(escape.defaultPrevented).toBe(true)
    expect(lists).toEqual([['a', 'b'], ['c'], []])
    expect(reorder.announcement.value).toBe('Movimento cancelado. Etapa "a" de volta (A fazer, posição 1 de 2).')
    expect(onDrop).not.toHaveBeenCalled()
  })

  it.each([
    ['a drop where it was picked up', ['ArrowDown', 'ArrowUp']],
    ['a move past the edge', ['ArrowUp', 'ArrowLeft']],
  ])('%s reports nothing', (_, keys) => {
    const { lists, onDrop, press } = setup()
    press('a', ' ')
    for (const key of keys) press('a', key)
    press('a', ' ')
    expect(lists).toEqual([['a', 'b'], ['c'], []])
    expect(onDrop).not.toHaveBeenCalled()
  })

  it('does nothing while moving is switched off, and leaves other keys to the page', () => {
    const { onDrop, reorder, press } = setup(() => false)
    expect(press('a', ' ').defaultPrevented).toBe(false)
    expect(reorder.liftedKey.value).toBeNull()
    expect(onDrop).not.toHaveBeenCalled()
  })

  it('Tab while lifted puts the item back; keys on other items are ignored', () => {
    const { lists, reorder, press } = setup()
    press('a', ' ')
    press('a', 'ArrowDown')
    expect(press('c', 'ArrowLeft').defaultPrevented).toBe(false)
    press('a', 'Tab')
    expect(reorder.liftedKey.value).toBeNull()
    expect(lists).toEqual([['a', 'b'], ['c'], []])
  })
})
