import { describe, expect, it } from 'vitest'
import NewProjectDialog from '../projects/NewProjectDialog.vue'
import NewTemplateDialog from './NewTemplateDialog.vue'
import ConfirmArea from '../common/ConfirmArea.vue'
import { dialogButton, typeInto } from '../testing/dialog'
import { mountWithToolkit, settle } from '../testing/mount'

// The creation dialogs with a step typed in the add form but not added with
// "Adicionar etapa": "Criar" creates it too, and closing asks before it is lost.

const DIALOGS = [
  {
    dialog: 'Novo template',
    mount: () => mountWithToolkit(NewTemplateDialog, { props: { visible: false } }),
    nameField: '#template-name',
    event: 'submit',
  },
  {
    dialog: 'Novo projeto',
    mount: () => mountWithToolkit(NewProjectDialog, { props: { visible: false, clients: [], templates: [] } }),
    nameField: '#new-project-name',
    event: 'createBlank',
  },
]

async function openWithTypedStep(mount: () => ReturnType<typeof mountWithToolkit>, nameField: string) {
  const w = mount()
  await w.setProps({ visible: true })
  await settle()
  await typeInto(nameField, 'Implantação')
  await typeInto('input[placeholder="Título da etapa"]', 'Kickoff')
  dialogButton('Adicionar etapa').click()
  await settle()
  await typeInto('input[placeholder="Título da etapa"]', ' Treinamento ')
  await typeInto('textarea[aria-label="Descrição da etapa"]', 'Equipe do cliente')
  return w
}

describe('a step typed but not added', () => {
  it.each(DIALOGS)('$dialog: "Criar" creates it after the added ones', async ({ mount, nameField, event }) => {
    const w = await openWithTypedStep(mount, nameField)
    dialogButton('Criar').click()
    const [[input]] = w.emitted(event) as [[{ steps: unknown[] }]]
    expect(input.steps).toEqual([
      { title: 'Kickoff', description: null, weight: 1 },
      { title: 'Treinamento', description: 'Equipe do cliente', weight: 1 },
    ])
  })

  it.each(DIALOGS)('$dialog: closing counts it among the steps it asks about', async ({ mount, nameField }) => {
    mountWithToolkit(ConfirmArea)
    await openWithTypedStep(mount, nameField)
    document.querySelector<HTMLButtonElement>('.p-dialog-header button[aria-label="Fechar"]')!.click()
    await settle()
    expect(document.querySelector('.p-confirmdialog')?.textContent).toContain('Fechar e descartar 2 etapas digitadas?')
  })
})
