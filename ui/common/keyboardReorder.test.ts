import { describe, expect, it } from 'vitest'
import { announce, moveItem, moveTarget, reorderAction, type MoveKey, type Place } from './keyboardReorder'

describe('keys of the keyboard reorder', () => {
  it.each([
    [' ', false, false, 'lift'],
    [' ', true, false, 'drop'],
    ['Escape', true, false, 'cancel'],
    ['Escape', false, false, null],
    ['ArrowUp', true, false, 'up'],
    ['ArrowDown', true, false, 'down'],
    ['ArrowLeft', true, false, 'left'],
    ['ArrowRight', true, false, 'right'],
    ['ArrowRight', false, false, null],
    ['Enter', true, false, null],
    [' ', false, true, null],
    ['ArrowLeft', true, true, null],
  ] as const)('%j lifted=%s modified=%s → %s', (key, lifted, modified, action) => {
    expect(reorderAction(key, lifted, modified)).toBe(action)
  })
})

describe('where an arrow key moves an item', () => {
  // Three columns holding 3, 1 and 0 items.
  const lengths = [3, 1, 0]
  it.each<[Place, MoveKey, Place | null]>([
    [{ list: 0, index: 1 }, 'up', { list: 0, index: 0 }],
    [{ list: 0, index: 0 }, 'up', null],
    [{ list: 0, index: 1 }, 'down', { list: 0, index: 2 }],
    [{ list: 0, index: 2 }, 'down', null],
    // Same index in the neighbour, or its end when it is shorter.
    [{ list: 0, index: 0 }, 'right', { list: 1, index: 0 }],
    [{ list: 0, index: 2 }, 'right', { list: 1, index: 1 }],
    [{ list: 1, index: 0 }, 'right', { list: 2, index: 0 }],
    [{ list: 1, index: 0 }, 'left', { list: 0, index: 0 }],
    [{ list: 0, index: 1 }, 'left', null],
    [{ list: 1, index: 0 }, 'down', null],
  ])('from %j %s → %j', (at, key, to) => {
    expect(moveTarget(lengths, at, key)).toEqual(to)
  })

  it('a single list only moves up and down', () => {
    expect(moveTarget([4], { list: 0, index: 3 }, 'up')).toEqual({ list: 0, index: 2 })
    expect(moveTarget([4], { list: 0, index: 3 }, 'right')).toBeNull()
    expect(moveTarget([4], { list: 0, index: 0 }, 'left')).toBeNull()
  })
})

describe('moving an item between arrays', () => {
  it.each<[Place, Place, string[][]]>([
    [{ list: 0, index: 0 }, { list: 0, index: 2 }, [['b', 'c', 'a'], ['d'], []]],
    [{ list: 0, index: 2 }, { list: 1, index: 1 }, [['a', 'b'], ['d', 'c'], []]],
    [{ list: 1, index: 0 }, { list: 2, index: 0 }, [['a', 'b', 'c'], [], ['d']]],
  ])('%j → %j', (from, to, expected) => {
    const lists = [['a', 'b', 'c'], ['d'], []]
    moveItem(lists, from, to)
    expect(lists).toEqual(expected)
  })
})

describe('what the live region reads', () => {
  it.each([
    ['move', 'Em andamento', 'Etapa "Título" movida para Em andamento, posição 2 de 3.'],
    ['move', null, 'Etapa "Título" movida para a posição 2 de 3.'],
    ['lift', 'A fazer', 'Etapa "Título" levantada (A fazer, posição 2 de 3). Setas movem, Espaço solta, Esc cancela.'],
    ['drop', 'Concluída', 'Etapa "Título" solta (Concluída, posição 2 de 3).'],
    ['cancel', null, 'Movimento cancelado. Etapa "Título" de volta (posição 2 de 3).'],
  ] as const)('%s in %s', (event, list, text) => {
    expect(announce(event, 'Etapa "Título"', list, 2, 3)).toBe(text)
  })
})
