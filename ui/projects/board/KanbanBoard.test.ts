import { describe, expect, it } from 'vitest'
import { reactive } from 'vue'
import type { StepStatus } from '../../../service/types'
import KanbanBoard from './KanbanBoard.vue'
import { mountStepView, settle } from '../../testing/mount'
import { makeStep } from '../../testing/step'

const step = (id: string, status: StepStatus, position: number) =>
  makeStep({ id, title: `Etapa ${id}`, weight: 2, status, position })

function mountBoard(canEdit = true) {
  // The store's records: the board changes a dropped card's status on them.
  const steps = reactive([step('t1', 'todo', 0), step('t2', 'todo', 1), step('g1', 'doing', 2), step('d1', 'done', 3)])
  const { w, actions } = mountStepView(KanbanBoard, { props: { steps, canEdit, progress: 40 } })
  const card = (id: string) => document.querySelector<HTMLElement>(`[data-step-id="${id}"]`)!
  const column = (status: StepStatus) =>
    [...document.querySelectorAll<HTMLElement>(`[data-status="${status}"] .kanban-card`)].map((el) => el.dataset.stepId)
  const press = async (id: string, key: string) => {
    card(id).focus()
    card(id).dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }))
    await settle()
  }
  const live = () => document.querySelector('[aria-live="polite"]')!.textContent
  return { w, actions, steps, card, column, press, live }
}

describe('KanbanBoard', () => {
  it('draws three columns by status, with counts and the empty note', async () => {
    const { w, column } = mountBoard()
    await w.setProps({ steps: [step('t1', 'todo', 0), step('t2', 'todo', 1)] })
    expect(column('todo')).toEqual(['t1', 't2'])
    expect(column('doing')).toEqual([])
    expect(w.findAll('.column-header').map((h) => h.text())).toEqual(['A fazer2', 'Em andamento0', 'Concluída0'])
    expect(w.findAll('.column-note').map((n) => n.text())).toEqual(['arraste para cá', 'arraste para cá'])
  })

  it('by keyboard: Space, ArrowRight, ArrowDown, Space moves a card to the end of "Em andamento": status first, then the whole order', async () => {
    const { actions, card, column, press, live } = mountBoard()
    await press('t1', ' ')
    expect(card('t1').classList).toContain('kb-lifted')
    await press('t1', 'ArrowRight')
    expect(column('doing')).toEqual(['t1', 'g1'])
    expect(live()).toBe('Etapa "Etapa t1" movida para Em andamento, posição 1 de 2.')
    expect(document.activeElement).toBe(card('t1'))
    await press('t1', 'ArrowDown')
    expect(actions.move).not.toHaveBeenCalled()
    await press('t1', ' ')
    expect(actions.move.mock.calls).toEqual([['t1', 'doing', ['t2', 'g1', 't1', 'd1']]])
    expect(actions.reorder).not.toHaveBeenCalled()
    expect(card('t1').classList).not.toContain('kb-lifted')
  })

  it('by keyboard within a column, only the order is sent', async () => {
    const { actions, press } = mountBoard()
    await press('t1', ' ')
    await press('t1', 'ArrowDown')
    await press('t1', ' ')
    expect(actions.move).not.toHaveBeenCalled()
    expect(actions.reorder.mock.calls).toEqual([[['t2', 't1', 'g1', 'd1']]])
  })

  it('Escape puts the card back and sends nothing', async () => {
    const { actions, column, press, live } = mountBoard()
    await press('t2', ' ')
    await press('t2', 'ArrowRight')
    await press('t2', 'ArrowRight')
    await press('t2', 'Escape')
    expect(column('todo')).toEqual(['t1', 't2'])
    expect(column('done')).toEqual(['d1'])
    expect(live()).toMatch(/^Movimento cancelado/)
    expect(actions.reorder).not.toHaveBeenCalled()
    expect(actions.move).not.toHaveBeenCalled()
  })

  it('a common user moves cards too, but gets no remove button and disabled weights', async () => {
    const { w, actions, press, card } = mountBoard(false)
    expect(w.find('[aria-label="Remover"]').exists()).toBe(false)
    // Disabled buttons: out of the Tab order and announced as unavailable.
    const dots = [...card('t1').querySelectorAll<HTMLButtonElement>('.weight-selector [role="radio"]')]
    expect(dots.map((d) => d.disabled)).toEqual([true, true, true, true, true])
    dots[3].click()
    await settle()
    expect(actions.update).not.toHaveBeenCalled()
    await press('g1', ' ')
    await press('g1', 'ArrowRight')
    await press('g1', ' ')
    expect(actions.move.mock.calls).toEqual([['g1', 'done', ['t1', 't2', 'g1', 'd1']]])
  })

  it('with a search only matching cards show, and nothing moves', async () => {
    const { w, actions, column, press } = mountBoard()
    await w.find('input[placeholder="Buscar etapa pelo nome..."]').setValue('  ETAPA T ')
    expect(column('todo')).toEqual(['t1', 't2'])
    expect(column('doing')).toEqual([])
    expect(w.findAll('.column-note').map((n) => n.text())).toEqual(['nenhuma etapa', 'nenhuma etapa'])
    await press('t1', ' ')
    await press('t1', 'ArrowRight')
    await press('t1', ' ')
    expect(column('todo')).toEqual(['t1', 't2'])
    expect(actions.reorder).not.toHaveBeenCalled()
  })

  const actions: Record<string, (card: HTMLElement) => void> = {
    'a click on the card': (c) => c.click(),
    'Enter on the card': (c) => c.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })),
    'a click on a weight dot': (c) => c.querySelector<HTMLElement>('.weight-selector button')!.click(),
    'a click on remove': (c) => c.querySelector<HTMLElement>('[aria-label="Remover"]')!.click(),
  }
  it.each([
    ['a click on the card', true],
    ['Enter on the card', true],
    ['a click on a weight dot', false],
    ['a click on remove', false],
  ])('%s opens "Editar etapa": %s', async (action, opens) => {
    const { actions: sent, card } = mountBoard()
    actions[action](card('t1'))
    await settle()
    const dialog = document.querySelector('[role="dialog"]')
    expect(dialog !== null).toBe(opens)
    if (opens) {
      expect(dialog!.textContent).toContain('Editar etapa')
      expect(dialog!.textContent).toContain('Título')
      expect(dialog!.textContent).not.toContain('Status')
    }
    expect(sent.remove.mock.calls).toEqual(action === 'a click on remove' ? [['t1']] : [])
  })

  it('a weight dot sends the new weight only when it differs', async () => {
    const { actions, card } = mountBoard()
    const dots = card('t1').querySelectorAll<HTMLElement>('.weight-selector button')
    dots[1].click() // the current weight
    dots[3].click()
    await settle()
    expect(actions.update.mock.calls).toEqual([['t1', { weight: 4 }]])
  })

  it('a step whose id is null (damaged data) opens no dialog and shows no card as lifted', async () => {
    const damaged = makeStep({ id: null as never, title: 'Sem id' })
    const { w } = mountStepView(KanbanBoard, {
      props: { steps: [damaged, step('t2', 'todo', 1)], canEdit: true, progress: 0 },
    })
    await settle()
    expect(document.body.textContent).not.toContain('Editar etapa')
    expect(w.findAll('.kanban-card').map((c) => c.classes('kb-lifted'))).toEqual([false, false])
  })
})
