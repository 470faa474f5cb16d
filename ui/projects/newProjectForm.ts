// The new project dialog's form: when it may create, and the record each mode
// sends (only that mode's fields).
import type { Id, InstantiateInput, NewProjectInput, TemplateStepDraft } from '../../service/types'

export type NewProjectMode = 'blank' | 'template'

export interface NewProjectForm {
  mode: NewProjectMode
  name: string
  description: string
  notaFiscal: string
  clientId: Id | null
  templateId: Id | null
  steps: TemplateStepDraft[]
}

export const emptyNewProjectForm = (): NewProjectForm => ({
  mode: 'blank',
  name: '',
  description: '',
  notaFiscal: '',
  clientId: null,
  templateId: null,
  steps: [],
})

export const canCreateProject = (form: NewProjectForm) =>
  form.name.trim() !== '' && (form.mode === 'blank' || form.templateId !== null)

const orNull = (text: string) => (text.trim() === '' ? null : text.trim())

export type NewProjectRequest =
  { kind: 'createBlank'; input: NewProjectInput } | { kind: 'instantiate'; input: InstantiateInput }

export function newProjectRequest(form: NewProjectForm): NewProjectRequest | null {
  if (!canCreateProject(form)) return null
  const common = {
    name: form.name.trim(),
    description: orNull(form.description),
    nota_fiscal: orNull(form.notaFiscal),
    client_id: form.clientId,
  }
  if (form.mode === 'template') return { kind: 'instantiate', input: { template_id: form.templateId!, ...common } }
  return { kind: 'createBlank', input: { ...common, steps: form.steps } }
}
