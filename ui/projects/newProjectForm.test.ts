import { describe, expect, it } from 'vitest'
import { emptyNewProjectForm, newProjectRequest, type NewProjectForm } from './newProjectForm'

const form = (patch: Partial<NewProjectForm>): NewProjectForm => ({ ...emptyNewProjectForm(), ...patch })
const draft = { title: 'Kickoff', description: null, weight: 2 }

describe('new project request', () => {
  it.each([
    ['no name', form({ name: '   ' })],
    ['template mode without a template', form({ name: 'X', mode: 'template' })],
  ])('nothing with %s', (_, f) => {
    expect(newProjectRequest(f)).toBeNull()
  })

  it('from scratch: trimmed texts, blanks as null, the drafts, never a template id', () => {
    const f = form({ name: ' Site ', description: '  ', notaFiscal: ' 000123 ', templateId: 't1', steps: [draft] })
    expect(newProjectRequest(f)).toEqual({
      kind: 'createBlank',
      input: { name: 'Site', description: null, nota_fiscal: '000123', client_id: null, steps: [draft] },
    })
  })

  it('from a template: the template id first and never the drafts', () => {
    const f = form({
      mode: 'template',
      name: 'Site',
      description: ' d ',
      clientId: 'c1',
      templateId: 't1',
      steps: [draft],
    })
    const request = newProjectRequest(f)!
    expect(request).toEqual({
      kind: 'instantiate',
      input: { template_id: 't1', name: 'Site', description: 'd', nota_fiscal: null, client_id: 'c1' },
    })
    expect(Object.keys(request.input)).toEqual(['template_id', 'name', 'description', 'nota_fiscal', 'client_id'])
  })
})
