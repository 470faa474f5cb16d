import { describe, expect, it } from 'vitest'
import { reorderAction } from '../common/keyboardReorder'
import { keyReschedule } from '../projects/gantt/gantt'
import { undoKey } from '../projects/history/undoKeys'
import type { Step } from '../../service/types'
import { MANUAL_SLIDES } from './manualSlides'

// The manual's page on undo and the keyboard tells each key as the program
// reads it: a key changed in the code and not in the manual fails here.

const page = MANUAL_SLIDES.find((slide) => slide.title === 'Desfazer e teclado')
const press = (key: string, mods: Partial<Record<'ctrlKey' | 'shiftKey', boolean>> = {}) => ({
  key,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  altKey: false,
  target: null,
  ...mods,
})
const bar = { start_date: '2026-03-10', end_date: '2026-03-12' } as Step

describe('the manual page on undo and the keyboard', () => {
  it('is a page of the manual, with its picture', () => {
    expect(page).toMatchObject({ image: '/teclado_example.png', icon: 'undo' })
    expect(page!.alt).not.toBe('')
  })

  it.each([
    ['Ctrl+Z desfaz', () => undoKey(press('z', { ctrlKey: true })), 'undo'],
    [
      'Ctrl+Shift+Z (ou Ctrl+Y) a refaz',
      () => [undoKey(press('Z', { ctrlKey: true, shiftKey: true })), undoKey(press('y', { ctrlKey: true }))],
      ['redo', 'redo'],
    ],
    ['Espaço levanta', () => reorderAction(' ', false), 'lift'],
    [
      'as setas a movem',
      () => ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'].map((k) => reorderAction(k, true)),
      ['up', 'down', 'left', 'right'],
    ],
    ['Espaço solta', () => reorderAction(' ', true), 'drop'],
    ['Esc cancela', () => reorderAction('Escape', true), 'cancel'],
    [
      'as setas movem a barra em foco um dia',
      () => keyReschedule(bar, 'ArrowRight', false),
      { start_date: '2026-03-11', end_date: '2026-03-13' },
    ],
    ['com Shift, só o fim', () => keyReschedule(bar, 'ArrowLeft', true), { end_date: '2026-03-11' }],
  ])('says "%s", as the program does', (words, read, expected) => {
    expect(page!.description).toContain(words)
    expect(read()).toEqual(expected)
  })
})
