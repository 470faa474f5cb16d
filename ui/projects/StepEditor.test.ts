import { describe, expect, it } from 'vitest'
import type { Step } from '../../service/types'
import StepEditor from './StepEditor.vue'
import { mountStepView, settle } from '../testing/mount'
import { makeStep } from '../testing/step'

const step: Step = makeStep({ title: 'Briefing', weight: 2, start_date: '2024-03-10', end_date: '2024-03-20' })

function mountEditor(canEdit = true, showStatus = true) {
  const { w, actions } = mountStepView(StepEditor, { props: { step, canEdit, showStatus } })
  const field = (label: string) => {
    const forId = Array.from(document.querySelectorAll('label')).find((l) => l.textContent?.trim() === label)!.htmlFor
    return w.get(`[id="${forId}"]`)
  }
  return { w, field, sent: () => actions.update.mock.calls }
}

describe('StepEditor', { timeout: 30_000 }, () => {
  it.each([
    ['Título', ' Kick-off  ', { title: 'Kick-off' }],
    ['Título', '   ', undefined],
    ['Título', 'Briefing ', undefined],
    ['Descrição', '  ', undefined],
    ['Descrição', ' Ata da reunião ', { description: ' Ata da reunião ' }],
  ])('leaving %s typed as %j sends %j', async (label, typed, patch) => {
    const { field, sent } = mountEditor()
    await field(label).setValue(typed)
    await field(label).trigger('blur')
    expect(sent()).toEqual(patch ? [['s1', patch]] : [])
    if (!patch) expect((field(label).element as HTMLInputElement).value).toBe(label === 'Título' ? 'Briefing' : '')
  })

  it('Enter in the title leaves the field, which saves it', async () => {
    const { field, sent } = mountEditor()
    const title = field('Título')
    ;(title.element as HTMLInputElement).focus()
    await title.setValue('Kick-off')
    await title.trigger('keydown', { key: 'Enter' })
    expect(document.activeElement).not.toBe(title.element)
    expect(sent()).toEqual([['s1', { title: 'Kick-off' }]])
  })

  it.each([
    ['a new start', 'Início', '12/03/2024', [['s1', { start_date: '2024-03-12' }]]],
    ['the same start again', 'Início', '10/03/2024', []],
    ['a cleared end', 'Fim', '', []],
  ])('typing %s sends only a change', async (_, label, typed, emitted) => {
    const { field, sent } = mountEditor()
    await field(label).setValue(typed)
    await field(label).trigger('blur')
    await settle()
    expect(sent()).toEqual(emitted)
  })

  it('sends a weight only when it changes', async () => {
    const { w, sent } = mountEditor()
    const dots = w.findAll('[role="radio"]')
    await dots[1].trigger('click')
    await dots[3].trigger('click')
    expect(sent()).toEqual([['s1', { weight: 4 }]])
  })

  it('without the right to edit: status open, everything else read-only or disabled', () => {
    const { w, field } = mountEditor(false)
    expect(field('Título').attributes('readonly')).toBeDefined()
    expect(field('Descrição').attributes('readonly')).toBeDefined()
    expect(w.findAll('[role="radio"]').every((d) => d.attributes('disabled') !== undefined)).toBe(true)
    expect(field('Início').attributes('disabled')).toBeDefined()
    expect(field('Fim').attributes('disabled')).toBeDefined()
    expect(w.get('.status-select').classes()).not.toContain('p-disabled')
  })

  it('shows the status field only when asked', () => {
    expect(mountEditor(true, false).w.find('.status-select').exists()).toBe(false)
  })
})
