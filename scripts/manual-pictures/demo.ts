// The demo data of the manual's pictures: a small design and works studio in
// Brazilian Portuguese, seeded through the real data service at fixed times
// around one fixed "today", with ids drawn from a fixed sequence, so that the
// same document comes out every time.
import { createDataService } from '../../service/index'
import { memoryStorage } from '../../service/testSupport'
import type { DataService, Id, StepDraft, StepStatus } from '../../service/types'

/** The pictures' "today": Thursday 12 March 2026, 10:00 in São Paulo. */
export const TODAY = '2026-03-12'
export const NOW = new Date('2026-03-12T10:00:00-03:00')
export const TIME_ZONE = 'America/Sao_Paulo'

export const ADMIN = { username: 'admin', password: 'kiwiq' }
export const COMMON_USER = { username: 'joana.ribeiro', password: 'etapas-2026' }

// Check digits of CPF and CNPJ numbers (mod 11, weights from the right).
function checkDigit(digits: number[], weights: number[]): number {
  const sum = digits.reduce((acc, d, i) => acc + d * weights[i], 0)
  const rest = sum % 11
  return rest < 2 ? 0 : 11 - rest
}

/** A valid CPF, masked as the clients screen stores it, from its first nine digits. */
export function cpf(base: string): string {
  const d = [...base].map(Number)
  d.push(checkDigit(d, [10, 9, 8, 7, 6, 5, 4, 3, 2]))
  d.push(checkDigit(d, [11, 10, 9, 8, 7, 6, 5, 4, 3, 2]))
  const s = d.join('')
  return `${s.slice(0, 3)}.${s.slice(3, 6)}.${s.slice(6, 9)}-${s.slice(9)}`
}

/** A valid CNPJ, masked as the clients screen stores it, from its first twelve digits. */
export function cnpj(base: string): string {
  const d = [...base].map(Number)
  d.push(checkDigit(d, [5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]))
  d.push(checkDigit(d, [6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]))
  const s = d.join('')
  return `${s.slice(0, 2)}.${s.slice(2, 5)}.${s.slice(5, 8)}/${s.slice(8, 12)}-${s.slice(12)}`
}

/** The same version-4 UUIDs on every run (apart from the seeded administrator's fixed ones). */
export function fixedIds(): () => string {
  let n = 0
  return () => {
    n += 1
    return `de000000-0000-4000-a000-${n.toString(16).padStart(12, '0')}`
  }
}

interface PlannedStep extends StepDraft {
  status?: StepStatus
}

// Dates are days from "today".
function day(offset: number): string {
  const d = new Date(`${TODAY}T12:00:00Z`)
  d.setUTCDate(d.getUTCDate() + offset)
  return d.toISOString().slice(0, 10)
}

function step(
  title: string,
  weight: number,
  status: StepStatus,
  from?: number,
  to?: number,
  description?: string,
): PlannedStep {
  return {
    title,
    weight,
    status,
    description: description ?? null,
    start_date: from === undefined ? null : day(from),
    end_date: to === undefined ? null : day(to),
  }
}

export interface Demo {
  /** Local storage of a signed-in administrator: the document, the session token and its key. */
  storage: Record<string, string>
  /** The project shown in the steps, Kanban and Gantt pictures. */
  featured: { id: Id; name: string }
  /** The template shown open. */
  template: { id: Id; name: string }
}

/**
 * Seeds the demo through the data service. `randomUUID` is the id source the
 * service draws from; the caller points it at `fixedIds()` while this runs.
 */
export async function seedDemo(): Promise<Demo> {
  const storage = memoryStorage()
  let clock = new Date('2026-01-05T09:00:00-03:00')
  // Every operation happens a little after the one before, so creation times differ.
  const now = () => {
    clock = new Date(clock.getTime() + 7 * 60_000)
    return clock
  }
  const at = (date: string) => {
    clock = new Date(`${date}T09:00:00-03:00`)
  }
  const service: DataService = createDataService({ storage, now, latencyMs: 0, adminPassword: ADMIN.password })
  service.saveToken((await service.login(ADMIN)).token)

  at('2026-01-05')
  await service.createUser({ username: 'carlos.almeida', password: 'obras-2026', role: 'admin' })
  await service.createUser({ ...COMMON_USER, role: 'user' })

  const padaria = await service.createClient({
    name: 'Padaria Pão Dourado Ltda.',
    doc: cnpj('214538760001'),
    email: 'contato@paodourado.com.br',
  })
  const construtora = await service.createClient({
    name: 'Construtora Horizonte Azul S.A.',
    doc: cnpj('079214350001'),
    email: 'obras@horizonteazul.com.br',
  })
  const clinica = await service.createClient({
    name: 'Clínica Sorriso Pleno',
    doc: cnpj('335871920001'),
    email: 'administracao@sorrisopleno.com.br',
  })
  const ana = await service.createClient({
    name: 'Ana Beatriz Carvalho',
    doc: cpf('418273659'),
    email: 'ana.carvalho@gmail.com',
  })
  const marcos = await service.createClient({ name: 'Marcos Vinícius Rocha', doc: cpf('072615384'), email: null })
  await service.createClient({
    name: 'Escola Caminhos do Saber',
    doc: cnpj('460932180001'),
    email: 'secretaria@caminhosdosaber.org.br',
  })

  at('2026-01-07')
  const siteTemplate = await service.createTemplate({
    name: 'Site institucional',
    description: 'Do briefing à publicação de um site de poucas páginas.',
    steps: [
      { title: 'Briefing com o cliente', weight: 2, description: 'Objetivos, público e referências.' },
      { title: 'Arquitetura de informação', weight: 3, description: 'Mapa do site e conteúdo de cada página.' },
      { title: 'Layout das páginas', weight: 3, description: 'Telas para computador e celular.' },
      { title: 'Textos e fotos', weight: 2, description: null },
      { title: 'Desenvolvimento', weight: 5, description: 'Páginas, formulários e painel de edição.' },
      { title: 'Testes e publicação', weight: 2, description: 'Revisão em navegadores e celulares; domínio no ar.' },
    ],
  })
  const reformTemplate = await service.createTemplate({
    name: 'Reforma de ambiente',
    description: 'Etapas de uma reforma comercial pequena.',
    steps: [
      { title: 'Levantamento e medição', weight: 2 },
      { title: 'Projeto executivo', weight: 3 },
      { title: 'Orçamento e aprovação', weight: 1 },
      { title: 'Demolição e preparação', weight: 2 },
      { title: 'Obra civil', weight: 5 },
      { title: 'Acabamento', weight: 3 },
      { title: 'Vistoria final', weight: 1 },
    ],
  })

  async function project(
    created: string,
    input: { name: string; description?: string; nota_fiscal?: string; client_id?: Id; template_id?: Id },
    planned: PlannedStep[],
  ): Promise<Id> {
    at(created)
    const { template_id, ...rest } = input
    let made
    if (template_id) {
      made = await service.instantiateTemplate({ template_id, ...rest })
      // The template gave the titles and weights; the plan gives dates and status.
      for (const [i, s] of made.steps.entries()) {
        const plan = planned[i]
        if (!plan) continue
        await service.updateStep(s.id, { start_date: plan.start_date, end_date: plan.end_date })
      }
    } else {
      made = await service.createProject({ ...rest, steps: planned.map(({ status: _, ...draft }) => draft) })
    }
    for (const [i, s] of made.steps.entries()) {
      const status = planned[i]?.status ?? 'todo'
      if (status !== 'todo') await service.updateStep(s.id, { status })
    }
    return made.id
  }

  // Finished: both leave the running list.
  await project(
    '2025-11-03',
    {
      name: 'Campanha de Natal 2025',
      description: 'Cardápio, cartazes e posts de fim de ano.',
      nota_fiscal: '000981',
      client_id: padaria.id,
    },
    [
      step('Conceito da campanha', 2, 'done', -129, -125),
      step('Cartazes e cardápio', 3, 'done', -124, -115),
      step('Posts para redes sociais', 2, 'done', -118, -100),
    ],
  )
  await project('2025-12-01', { name: 'Consultoria tributária 2025', nota_fiscal: '001024', client_id: marcos.id }, [
    step('Levantamento de documentos', 1, 'done', -100, -95),
    step('Relatório e reunião', 3, 'done', -94, -80),
  ])

  // Running, from the oldest.
  const reformId = await project(
    '2026-02-02',
    {
      name: 'Reforma da recepção',
      description: 'Recepção e sala de espera do escritório central.',
      nota_fiscal: '001107',
      client_id: construtora.id,
      template_id: reformTemplate.id,
    },
    [
      step('', 2, 'done', -38, -35),
      step('', 3, 'done', -34, -24),
      step('', 1, 'done', -23, -20),
      step('', 2, 'done', -19, -14),
      step('', 5, 'doing', -13, 10),
      step('', 3, 'todo', 11, 22),
      step('', 1, 'todo', 23, 24),
    ],
  )
  const featuredName = 'Site da Padaria Pão Dourado'
  const featuredId = await project(
    '2026-02-16',
    {
      name: featuredName,
      description: 'Site com cardápio, encomendas on-line e mapa das lojas.',
      nota_fiscal: '001142',
      client_id: padaria.id,
    },
    [
      step('Briefing com o cliente', 2, 'done', -17, -13, 'Reunião na loja da Rua Augusta.'),
      step('Arquitetura de informação', 3, 'done', -10, -6),
      step('Registro do domínio', 1, 'todo', -10, -3, 'Aguardando os dados do CNPJ.'),
      step('Layout das páginas', 3, 'doing', -8, 4, 'Versões para computador e celular.'),
      step('Textos e fotos dos produtos', 2, 'doing', -3, 5),
      step('Desenvolvimento', 5, 'todo', -2, 15),
      step('Formulário de encomendas', 3, 'todo', 6, 13),
      step('Testes e publicação', 2, 'todo', 14, 21),
    ],
  )
  await project(
    '2026-02-23',
    {
      name: 'Aplicativo de agendamento',
      description: 'Agenda on-line das consultas.',
      nota_fiscal: '001158',
      client_id: clinica.id,
    },
    [
      step('Levantamento com a recepção', 2, 'done', -16, -12),
      step('Protótipo navegável', 3, 'doing', -9, 2),
      step('Integração com a agenda', 5, 'todo', 3, 20),
      step('Treinamento da equipe', 1, 'todo', 21, 22),
    ],
  )
  await project(
    '2026-03-02',
    { name: 'Identidade visual', description: 'Logotipo, cartões e papelaria.', client_id: ana.id },
    [
      step('Pesquisa de referências', 1, 'done', -9, -7),
      step('Propostas de logotipo', 3, 'doing', -6, 1),
      step('Manual da marca', 2, 'todo', 2, 9),
    ],
  )
  await project('2026-03-09', { name: 'Site da Escola Caminhos do Saber', template_id: siteTemplate.id }, [
    step('', 2, 'todo', 4, 8),
    step('', 3, 'todo', 9, 15),
  ])
  await project(
    '2026-03-10',
    { name: 'Treinamento da equipe de vendas', description: 'Oficinas internas sobre o novo catálogo.' },
    [
      step('Preparar o material', 2, 'todo', 5, 9),
      step('Oficina 1: produtos', 1, 'todo', 12, 12),
      step('Oficina 2: atendimento', 1, 'todo', 19, 19),
    ],
  )
  void reformId

  return {
    storage: Object.fromEntries(storage.data),
    featured: { id: featuredId, name: featuredName },
    template: { id: siteTemplate.id, name: siteTemplate.name },
  }
}
