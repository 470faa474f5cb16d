import { describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import TemplateStepList from './TemplateStepList.vue'
import NewTemplateDialog from './NewTemplateDialog.vue'
import TemplatesView from './TemplatesView.vue'
import { useAuthStore } from '../../state/auth'
import { useTemplatesStore } from '../../state/templates'
import type { TemplateStep } from '../../service/types'
import { adminService, freshPinia, mountScreen, mountWithToolkit, settle, toastTexts } from '../testing/mount'

const step = (
  id: string,
  position: number,
  title = id,
  description: string | null = null,
  weight = 1,
): TemplateStep => ({
  id,
  template_id: 't',
  title,
  description,
  weight,
  position,
})

const steps = [step('b', 1, 'Beta'), step('a', 0, 'Alfa', 'texto'), step('c', 2, 'Gama')]

describe('TemplateStepList', () => {
  it('shows the steps by position and sends a title only when it changed', async () => {
    const w = mountWithToolkit(TemplateStepList, { props: { steps, canEdit: true } })
    const titles = () => w.findAll<HTMLInputElement>('.step-title')
    expect(titles().map((t) => t.element.value)).toEqual(['Alfa', 'Beta', 'Gama'])
    for (const typed of ['', '  ', ' Alfa ', 'Alfa']) {
      await titles()[0].setValue(typed)
      await titles()[0].trigger('blur')
    }
    expect(w.emitted('updateStep')).toBeUndefined()
    expect(titles()[0].element.value).toBe('Alfa')
    await titles()[0].setValue('  Alfa 2 ')
    await titles()[0].trigger('blur')
    expect(w.emitted('updateStep')).toEqual([['a', { title: 'Alfa 2' }]])
  })

  it('moves a step from its handle by keyboard, with one reorder of every id; Escape puts it back', async () => {
    const w = mountWithToolkit(TemplateStepList, { props: { steps, canEdit: true } })
    const handle = (id: string) => w.find(`[data-handle-id="${id}"]`)
    await handle('a').trigger('keydown', { key: ' ' })
    await handle('a').trigger('keydown', { key: 'ArrowDown' })
    await handle('a').trigger('keydown', { key: 'Escape' })
    expect(w.emitted('reorder')).toBeUndefined()
    await handle('a').trigger('keydown', { key: ' ' })
    await handle('a').trigger('keydown', { key: 'ArrowDown' })
    await handle('a').trigger('keydown', { key: 'ArrowDown' })
    await handle('a').trigger('keydown', { key: ' ' })
    expect(w.emitted('reorder')).toEqual([[['b', 'c', 'a']]])
    expect(w.find('[role="status"]').text()).not.toBe('')
  })

  it('for a common user: no handles or remove buttons, read-only fields, details still open', async () => {
    const w = mountWithToolkit(TemplateStepList, { props: { steps, canEdit: false } })
    expect(w.find('.drag-handle').exists()).toBe(false)
    expect(w.find('[aria-label="Remover etapa"]').exists()).toBe(false)
    expect(w.find('.step-title').attributes('readonly')).toBeDefined()
    await w.findAll('[aria-label="Detalhes"]')[0].trigger('click')
    expect((w.find('textarea').element as HTMLTextAreaElement).value).toBe('texto')
    expect(w.find('textarea').attributes('readonly')).toBeDefined()
  })
})

describe('NewTemplateDialog', () => {
  it('enables "Criar" with a name, submits trimmed with its drafts and starts empty at every opening', async () => {
    const w = mountWithToolkit(NewTemplateDialog, { props: { visible: false } })
    await w.setProps({ visible: true })
    await settle()
    const criar = () =>
      [...document.querySelectorAll<HTMLButtonElement>('.p-dialog-footer button')].find(
        (b) => b.textContent?.trim() === 'Criar',
      )!
    const input = (sel: string) => document.querySelector<HTMLInputElement>(sel)!
    const type = async (el: HTMLInputElement | HTMLTextAreaElement, text: string) => {
      el.value = text
      el.dispatchEvent(new Event('input'))
      await nextTick()
    }
    await type(input('#template-name'), '   ')
    expect(criar().disabled).toBe(true)
    await type(input('#template-name'), ' Padrão ')
    const title = input('input[placeholder="Título da etapa"]')
    await type(title, '  ')
    title.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }))
    await nextTick()
    expect(document.querySelectorAll('.draft-line')).toHaveLength(0)
    await type(title, ' Kickoff ')
    title.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }))
    await nextTick()
    expect(title.value).toBe('')
    criar().click()
    expect(w.emitted('submit')).toEqual([
      [{ name: 'Padrão', description: null, steps: [{ title: 'Kickoff', description: null, weight: 1 }] }],
    ])
    expect(w.emitted('update:visible')).toEqual([[false]])

    await w.setProps({ visible: false })
    await w.setProps({ visible: true })
    await settle()
    expect(input('#template-name').value).toBe('')
    expect(document.querySelectorAll('.draft-line')).toHaveLength(0)
  })
})

describe('TemplatesView', () => {
  it('creates a template and shows its detail; deleting it asks and returns to the list', async () => {
    const service = await adminService()
    const pinia = freshPinia()
    await useAuthStore().bootstrap()
    const store = useTemplatesStore()
    await store.fetchAll()
    const w = mountScreen(TemplatesView, pinia)
    await settle()
    expect(w.text()).toContain('Nenhum template ainda.')
    await store.create({
      name: 'Padrão',
      steps: [
        { title: 'Um', weight: 2 },
        { title: 'Dois', weight: 3 },
      ],
    })
    await settle()
    expect(w.text()).toContain('2 etapas • 5 pontos totais')
    await w.find('[aria-label="Excluir template"]').trigger('click')
    await settle()
    expect(document.querySelector('.p-confirmdialog')?.textContent).toContain(
      'Excluir o template "Padrão"? Projetos já criados a partir dele não são afetados.',
    )
    ;[...document.querySelectorAll<HTMLButtonElement>('.p-confirmdialog button')]
      .find((b) => b.textContent?.trim() === 'Excluir')!
      .click()
    await vi.waitFor(() => expect(toastTexts()).toEqual(['Template excluído']))
    expect(w.text()).toContain('Nenhum template ainda.')
    expect(await service.listTemplates()).toEqual([])
  })
})
