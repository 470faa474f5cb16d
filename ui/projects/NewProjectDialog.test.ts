import { describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import NewProjectDialog from './NewProjectDialog.vue'
import type { TemplateSummary } from '../../service/types'
import { dialogButton, typeInto } from '../testing/dialog'
import { mountWithToolkit, settle } from '../testing/mount'

const template: TemplateSummary = {
  id: 't1',
  name: 'Padrão',
  description: null,
  created_at: '2026-01-01T00:00:00.000Z',
  steps_count: 2,
}

const modeChosen = () => document.querySelector('.p-selectbutton [aria-pressed="true"]')?.textContent?.trim()

async function openDialog(templates: TemplateSummary[]) {
  const w = mountWithToolkit(NewProjectDialog, { props: { visible: false, clients: [], templates } })
  await w.setProps({ visible: true })
  await settle()
  return w
}

describe('NewProjectDialog', () => {
  it('"Criar" needs a name, and a template in template mode; every opening starts afresh', async () => {
    const w = await openDialog([template])
    expect(dialogButton('Criar').disabled).toBe(true)
    await typeInto('#new-project-name', '   ')
    expect(dialogButton('Criar').disabled).toBe(true)
    await typeInto('#new-project-name', 'Site')
    expect(dialogButton('Criar').disabled).toBe(false)
    dialogButton('A partir de template').click()
    await nextTick()
    expect(modeChosen()).toBe('A partir de template')
    expect(dialogButton('Criar').disabled).toBe(true)

    await w.setProps({ visible: false })
    await w.setProps({ visible: true })
    await settle()
    expect(modeChosen()).toBe('Do zero')
    expect(document.querySelector<HTMLInputElement>('#new-project-name')!.value).toBe('')
  })

  it('keeps the drafts across a mode switch but sends them only from scratch', async () => {
    const w = await openDialog([template])
    await typeInto('#new-project-name', 'Site')
    await typeInto('input[placeholder="Título da etapa"]', 'Kickoff')
    dialogButton('Adicionar etapa').click()
    await nextTick()
    dialogButton('A partir de template').click()
    await nextTick()
    dialogButton('Do zero').click()
    await nextTick()
    expect(document.querySelectorAll('.draft-line')).toHaveLength(1)
    dialogButton('Criar').click()
    expect(w.emitted('createBlank')).toEqual([
      [
        {
          name: 'Site',
          description: null,
          nota_fiscal: null,
          client_id: null,
          steps: [{ title: 'Kickoff', description: null, weight: 1 }],
        },
      ],
    ])
    expect(w.emitted('instantiate')).toBeUndefined()
    expect(w.emitted('update:visible')).toEqual([[false]])
  })

  it('falls back to "Do zero" when the last template disappears', async () => {
    const w = await openDialog([template])
    dialogButton('A partir de template').click()
    await nextTick()
    await w.setProps({ templates: [] })
    expect(modeChosen()).toBe('Do zero')
    expect(document.querySelector('input[placeholder="Título da etapa"]')).not.toBeNull()
  })
})
