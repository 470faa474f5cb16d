import { describe, expect, it } from 'vitest'
import { defineComponent, h, type PropType } from 'vue'
import { useProjectsStore } from '../../state/projects'
import { setDataService } from '../../service/shared'
import { makeService, signInAdmin } from '../../service/testSupport'
import ToastArea from '../common/ToastArea.vue'
import { mountWithToolkit, settle, toastTexts } from '../testing/mount'
import StepEditor from './StepEditor.vue'
import StepItem from './list/StepItem.vue'
import { useProjectActions } from './projectActions'

// The step's text fields over the real store and data service, when the
// storage refuses the write (full): the field shows the stored text again.

const Host = defineComponent({
  props: { view: { type: String as PropType<'row' | 'form'>, required: true } },
  setup(props) {
    useProjectActions()
    const store = useProjectsStore()
    return () => {
      const step = store.current?.steps[0]
      if (!step) return h(ToastArea)
      const fields =
        props.view === 'row'
          ? h(StepItem, { step, canEdit: true, expanded: true })
          : h(StepEditor, { step, canEdit: true, showStatus: true })
      return [fields, h(ToastArea)]
    }
  },
})

async function mountFull(view: 'row' | 'form') {
  localStorage.clear()
  const { service, storage } = makeService()
  setDataService(service)
  await signInAdmin(service)
  const made = await service.createProject({ name: 'Reforma', steps: [{ title: 'Fundação', description: 'Sapatas' }] })
  mountWithToolkit(Host, { props: { view } })
  await useProjectsStore().open(made.id)
  await settle()
  storage.failWrites = new DOMException('The quota has been exceeded.', 'QuotaExceededError')
}

const fieldNamed = (name: string) =>
  [...document.querySelectorAll<HTMLInputElement | HTMLTextAreaElement>('input, textarea')].find(
    (f) =>
      f.getAttribute('aria-label') === name ||
      document.querySelector(`label[for="${f.id}"]`)?.textContent?.trim() === name,
  )!

describe('a step text whose write is refused', { timeout: 20_000 }, () => {
  it.each([
    ['row', 'Título da etapa', 'Fundação'],
    ['row', 'Descrição da etapa', 'Sapatas'],
    ['form', 'Título', 'Fundação'],
    ['form', 'Descrição', 'Sapatas'],
  ] as const)('%s, %s: shows the stored text again once refused', async (view, name, stored) => {
    await mountFull(view)
    const field = fieldNamed(name)
    field.focus()
    field.value = 'Texto que não coube'
    field.dispatchEvent(new Event('input'))
    field.blur()
    for (let i = 0; i < 20 && !toastTexts().length; i++) await settle()
    expect(toastTexts()).toContainEqual(expect.stringContaining('Falha ao atualizar etapa'))
    await settle()
    expect(fieldNamed(name).value).toBe(stored)
  })
})
