// A stored document whose every user-given text is hostile to the layout:
// names, titles, descriptions, e-mails and invoice numbers as single words of
// a few hundred characters, and names holding a right-to-left override
// (U+202E), which turns around every character after it on its line unless
// the text is isolated. Built through the data service's own operations.
import { makeService, signInAdmin, storedDoc } from '../../service/testSupport'
import { day } from './workspaceDocument'

/** One word of `length` characters, readable at its start. */
export const longWord = (start: string, length: number) => (start + 'x'.repeat(length)).slice(0, length)

const RLO = '\u202e'
export const LONG = {
  client: longWord('ClienteSemEspaços', 160),
  email: `${longWord('contato', 120)}@exemplo.com.br`,
  project: longWord('ProjetoSemEspaços', 260),
  description: longWord('DescriçãoSemEspaços', 400),
  invoice: longWord('NF', 90),
  step: longWord('EtapaSemEspaços', 220),
  undated: longWord('EtapaSemDatas', 200),
  template: longWord('TemplateSemEspaços', 240),
  user: longWord('usuario', 64),
  completed: longWord('ConcluídoSemEspaços', 250),
}
/** A name no screen can show whole. */
export const HUGE = longWord('ProjetoEnorme', 100_000)
/** Names with an override mark in them. */
export const TURNED = {
  project: `Obra ${RLO}norte`,
  client: `Cliente ${RLO}sul`,
  step: `Etapa ${RLO}leste`,
}
export const USER_PASSWORD = 'senha-longa-123'

export async function longNamesDocument(): Promise<unknown> {
  const { service, storage } = makeService()
  await signInAdmin(service)
  await service.createUser({ username: LONG.user, password: USER_PASSWORD, role: 'user' })
  const client = await service.createClient({ name: LONG.client, email: LONG.email })
  await service.createClient({ name: TURNED.client })
  await service.createTemplate({
    name: LONG.template,
    description: LONG.description,
    steps: [{ title: LONG.step, description: LONG.description, weight: 3 }],
  })
  await service.createProject({
    name: LONG.project,
    description: LONG.description,
    nota_fiscal: LONG.invoice,
    client_id: client.id,
    steps: [
      { title: LONG.step, description: LONG.description, weight: 3, start_date: day(-2), end_date: day(6) },
      { title: TURNED.step, weight: 2, start_date: day(1), end_date: day(3) },
      { title: LONG.undated, weight: 1 },
    ],
  })
  await service.createProject({ name: TURNED.project, client_id: client.id, steps: [{ title: 'Vistoria' }] })
  await service.createProject({ name: HUGE, steps: [] })
  const completed = await service.createProject({
    name: LONG.completed,
    client_id: client.id,
    nota_fiscal: LONG.invoice,
    steps: [{ title: 'Entrega' }],
  })
  await service.updateStep(completed.steps[0].id, { status: 'done' })
  return storedDoc(storage)
}
