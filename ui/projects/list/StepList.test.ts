import { describe, expect, it } from 'vitest'
import type { Step } from '../../../service/types'
import StepList from './StepList.vue'
import StepItem from './StepItem.vue'
import { mountStepView, settle } from '../../testing/mount'
import { makeStep } from '../../testing/step'

const step = (i: number, status: Step['status'] = 'todo', title = `Etapa ${i}`) =>
  makeStep({ id: `s${i}`, status, position: i, title })

const pending7 = Array.from({ length: 7 }, (_, i) => step(i))

function mountList(steps: Step[], canEdit = true) {
  const { w, actions } = mountStepView(StepList, { props: { steps, canEdit } })
  const titles = () =>
    w.findAll('.step-item input[aria-label="Título da etapa"]').map((i) => (i.element as HTMLInputElement).value)
  const pageButtons = () => w.findAll('.p-paginator-page')
  const note = () => (w.find('.note').exists() ? w.get('.note').text() : null)
  return { w, actions, titles, pageButtons, note }
}

describe('StepList', { timeout: 30_000 }, () => {
  it('pages seven pending steps by six and goes back to the first page when a step of page 2 is done', async () => {
    const { w, titles, pageButtons } = mountList(pending7)
    expect(titles()).toHaveLength(6)
    expect(pageButtons().map((b) => b.text())).toEqual(['1', '2'])
    await pageButtons()[1].trigger('click')
    expect(titles()).toEqual(['Etapa 6'])
    await w.setProps({ steps: pending7.map((s) => (s.id === 's6' ? { ...s, status: 'done' as const } : s)) })
    await settle()
    expect(titles()).toHaveLength(6)
    expect(titles()[0]).toBe('Etapa 0')
    expect(w.find('.p-paginator').exists()).toBe(false)
  })

  it('a search goes back to the first page and ignores case and spaces around', async () => {
    const { w, titles, pageButtons } = mountList(pending7)
    await pageButtons()[1].trigger('click')
    await w.get('input[placeholder="Buscar etapa pelo nome..."]').setValue('  ETAPA ')
    expect(titles()).toHaveLength(6)
    expect(titles()[0]).toBe('Etapa 0')
  })

  it.each([
    ['no steps', [], '', 'Nenhuma etapa pendente.', null],
    ['all steps done', [step(0, 'done'), step(1, 'done')], '', 'Nenhuma etapa pendente.', '2'],
    [
      'a search matching no pending step',
      [step(0), step(1, 'done', 'Revisão')],
      'rev',
      'Nenhuma etapa encontrada.',
      '1',
    ],
    ['a search matching no completed step', [step(0, 'todo', 'Revisão'), step(1, 'done')], 'rev', null, '0'],
  ])('%s', async (_, steps, search, pendingNote, completedCount) => {
    const { w, note } = mountList(steps)
    await w.get('input[placeholder="Buscar etapa pelo nome..."]').setValue(search)
    expect(note()).toBe(pendingNote)
    const block = w.find('.completed')
    expect(block.exists() ? block.get('.pill').text() : null).toBe(completedCount)
  })

  it('opens the completed block with its rows, or its note when none match', async () => {
    const { w } = mountList([step(0), step(1, 'done', 'Entrega'), step(2, 'done', 'Revisão')])
    expect(w.findAll('.step-item.done')).toHaveLength(0)
    await w.get('.completed-toggle').trigger('click')
    expect(w.findAll('.step-item.done')).toHaveLength(2)
    await w.get('input[placeholder="Buscar etapa pelo nome..."]').setValue('etapa 0')
    expect(w.get('.completed').text()).toContain('Nenhuma concluída corresponde à busca.')
  })

  it('expands one row at most, across both blocks', async () => {
    const { w } = mountList([step(0), step(1), step(2, 'done')])
    await w.get('.completed-toggle').trigger('click')
    const details = () => w.findAll('button[aria-label="Detalhes"]')
    await details()[0].trigger('click')
    await details()[2].trigger('click')
    expect(details().map((b) => b.attributes('aria-expanded'))).toEqual(['false', 'false', 'true'])
    await details()[2].trigger('click')
    expect(w.findAll('textarea')).toHaveLength(0)
  })

  it.each([
    [true, 2, undefined, false],
    [false, 0, '', true],
  ])(
    'with canEdit %s: remove buttons, title read-only, weight dots disabled; status always open',
    async (canEdit, removes, readonly, dotsDisabled) => {
      const { w } = mountList([step(0), step(1, 'doing')], canEdit)
      expect(w.findAll('button[aria-label="Remover etapa"]')).toHaveLength(removes)
      expect(w.get('input[aria-label="Título da etapa"]').attributes('readonly')).toBe(readonly)
      expect(w.get('[role="radio"]').attributes('disabled') !== undefined).toBe(dotsDisabled)
      expect(w.findAll('.status-select.p-disabled')).toHaveLength(0)
      await w.get('button[aria-label="Detalhes"]').trigger('click')
      expect(w.get('textarea').attributes('readonly')).toBe(readonly)
    },
  )

  it("passes a row's removal up at once", async () => {
    const { w, actions } = mountList([step(0)])
    await w.get('button[aria-label="Remover etapa"]').trigger('click')
    expect(actions.remove.mock.calls).toEqual([['s0']])
  })
})

describe('StepItem classes', () => {
  it.each([
    ['only a start date', { start_date: '2024-03-10' }, ['missing-date']],
    ['both dates, done', { start_date: '2024-03-10', end_date: '2024-03-12', status: 'done' as const }, ['done']],
    [
      'both dates, overdue',
      { start_date: '2024-03-10', end_date: '2024-03-12', status: 'doing' as const },
      ['doing', 'deadline-red'],
    ],
  ])('%s', (_, fields, classes) => {
    const { w } = mountStepView(StepItem, {
      props: { step: { ...step(0), ...fields }, canEdit: true, expanded: false },
    })
    const marks = ['done', 'doing', 'missing-date', 'deadline-green', 'deadline-yellow', 'deadline-red']
    expect(
      w
        .get('.step-item')
        .classes()
        .filter((c) => marks.includes(c)),
    ).toEqual(classes)
    expect(w.find('.pi-calendar-times').exists()).toBe(classes.includes('missing-date'))
  })

  it('tells the page beside the pager and shows the page of a step added meanwhile, with the focus on it', async () => {
    const { w, titles } = mountList(pending7)
    expect(w.get('.p-paginator-current').text()).toBe('Página 1 de 2')
    ;(document.activeElement as HTMLElement | null)?.blur()
    await w.setProps({ steps: [...pending7, step(7, 'todo', 'Nova')] })
    await settle()
    expect(w.get('.p-paginator-current').text()).toBe('Página 2 de 2')
    expect(titles()).toEqual(['Etapa 6', 'Nova'])
    expect((document.activeElement as HTMLInputElement).value).toBe('Nova')
  })

  it('gives the focus to the row that takes the place of a removed one', async () => {
    const three = [step(0), step(1), step(2)]
    const { w } = mountList(three)
    ;(document.activeElement as HTMLElement | null)?.blur()
    await w.setProps({ steps: [three[0], three[2]] })
    await settle()
    expect((document.activeElement as HTMLInputElement).value).toBe('Etapa 2')
    await w.setProps({ steps: [] })
    await settle()
    expect(document.activeElement).toBe(w.get('.step-list').element)
  })
})
