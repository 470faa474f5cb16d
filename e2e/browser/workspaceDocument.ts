// A realistic stored document for the workspace tests and screenshots, built
// through the data service's own operations: a client, a template, running
// projects with dated and undated steps, and a common user.
import { makeService, signInAdmin, storedDoc } from '../../service/testSupport'
import { toIsoDate } from '../../ui/projects/dates'

export const COMMON_USER = { username: 'bia', password: 'senha-da-bia' }
export const SITE = 'Site institucional da Padaria Pão Dourado'
export const LONG_NAME =
  'Reformulação completa da identidade visual, do portal de atendimento e dos materiais impressos da rede de lojas'

/** The calendar date `offset` days from today. */
export const day = (offset: number) => {
  const d = new Date()
  d.setDate(d.getDate() + offset)
  return toIsoDate(d)
}

export async function workspaceDocument(): Promise<unknown> {
  const { service, storage } = makeService()
  await signInAdmin(service)
  await service.createUser({ ...COMMON_USER, role: 'user' })
  const client = await service.createClient({ name: 'Padaria Pão Dourado Ltda', email: 'contato@paodourado.com.br' })
  const template = await service.createTemplate({
    name: 'Aplicativo móvel',
    steps: [
      { title: 'Levantamento de requisitos', weight: 2 },
      { title: 'Protótipo navegável', weight: 3 },
      { title: 'Publicação nas lojas', weight: 1 },
    ],
  })
  const site = await service.createProject({
    name: SITE,
    description: 'Novo site com cardápio, encomendas on-line e mapa das três lojas.',
    nota_fiscal: '2024-0173',
    client_id: client.id,
    steps: [
      { title: 'Briefing com a diretoria', weight: 2, start_date: day(-20), end_date: day(-15) },
      { title: 'Mapa do site e conteúdo', weight: 3, start_date: day(-12), end_date: day(2) },
      { title: 'Layout da página inicial', weight: 3, start_date: day(-3), end_date: day(7) },
      { title: 'Layout das páginas internas', weight: 2, start_date: day(-1), end_date: day(12) },
      { title: 'Cardápio com fotos', weight: 2, start_date: day(5) },
      { title: 'Encomendas on-line', weight: 5 },
      { title: 'Testes em celulares', weight: 1, start_date: day(14), end_date: day(18) },
      { title: 'Publicação e treinamento da equipe', weight: 1, start_date: day(19), end_date: day(20) },
    ],
  })
  await service.updateStep(site.steps[0].id, { status: 'done' })
  await service.updateStep(site.steps[1].id, { status: 'doing' })
  await service.instantiateTemplate({ template_id: template.id, name: 'Aplicativo de pedidos', client_id: client.id })
  await service.createProject({
    name: LONG_NAME,
    description:
      'Escopo amplo: pesquisa com clientes das doze lojas, novo manual de marca, sinalização, embalagens, cardápios impressos, ' +
      'portal de atendimento com chat e base de conhecimento, e treinamento das equipes de cada unidade.',
    nota_fiscal: '2024-0199-COMPLEMENTAR',
    steps: [
      {
        title: 'Pesquisa com clientes das doze lojas da rede, por telefone e nas próprias lojas, em dois turnos',
        weight: 4,
      },
    ],
  })
  await service.createProject({ name: 'Campanha de lançamento', steps: [] })
  return storedDoc(storage)
}
