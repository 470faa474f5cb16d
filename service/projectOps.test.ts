// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { DOC, failure, signedInAdmin, storedDoc } from './testSupport'

describe('createProject', () => {
  it('makes the project and its steps from the drafts, keeping the index of blank ones', async () => {
    const { service, storage } = await signedInAdmin()
    const p = await service.createProject({
      name: '  Site novo ',
      description: '  ',
      nota_fiscal: ' NF-1 ',
      client_id: 'not-checked',
      steps: [
        { title: ' Briefing ', weight: 2.5, description: ' d ', start_date: '2026-01-02' },
        { title: '   ' },
        { title: 'Entrega', end_date: '2026-02-03' },
      ],
    })
    expect(p).toMatchObject({
      name: 'Site novo',
      description: null,
      nota_fiscal: 'NF-1',
      client_id: 'not-checked',
      client_name: null,
      template_id: null,
      steps_count: 2,
      weight_total: 4,
    })
    expect(
      p.steps.map((s) => [s.title, s.description, s.weight, s.status, s.position, s.start_date, s.end_date]),
    ).toEqual([
      ['Briefing', 'd', 3, 'todo', 0, '2026-01-02', null],
      ['Entrega', null, 1, 'todo', 2, null, '2026-02-03'],
    ])
    expect(p.steps.every((s) => s.project_id === p.id)).toBe(true)
    expect(storedDoc(storage).projects[0].id).toBe(p.id)
  })

  it('fails on a blank name', async () => {
    const { service } = await signedInAdmin()
    expect(await failure(service.createProject({ name: ' \t', steps: [{ title: 'a' }] }))).toBe('name is required')
  })
})

describe('listing projects', () => {
  it('running newest first, equal timestamps in stored order; completed ones apart', async () => {
    const { service } = await signedInAdmin({ now: () => new Date(Date.UTC(2026, 0, 1)) })
    const empty = await service.createProject({ name: 'Empty', steps: [] })
    const a = await service.createProject({ name: 'A', steps: [{ title: 's' }] })
    const b = await service.createProject({ name: 'B', steps: [{ title: 's' }] })
    expect((await service.listProjects()).map((p) => p.name)).toEqual(['B', 'A', 'Empty'])
    await service.updateStep(a.steps[0].id, { status: 'done' })
    expect((await service.listProjects()).map((p) => p.id)).toEqual([b.id, empty.id])
    expect((await service.listCompletedProjects()).map((p) => p.id)).toEqual([a.id])
    await service.addStep(a.id, { title: 'more' })
    expect((await service.listProjects()).map((p) => p.id)).toEqual([b.id, a.id, empty.id])
    expect(await service.listCompletedProjects()).toEqual([])
  })

  it('searches completed projects by name, client name and nota fiscal, not description', async () => {
    const { service } = await signedInAdmin()
    const c = await service.createClient({ name: 'padaria são joão' })
    const done = async (input: Parameters<typeof service.createProject>[0]) => {
      const p = await service.createProject({ ...input, steps: [{ title: 's' }] })
      await service.updateStep(p.steps[0].id, { status: 'done' })
      return p.name
    }
    await done({ name: 'Loja', client_id: c.id, steps: [] })
    await done({ name: 'Portal', nota_fiscal: 'NF-2026-77', description: 'padaria', steps: [] })
    await done({ name: 'Ação social', steps: [] })
    const search = async (q?: string) => (await service.listCompletedProjects(q)).map((p) => p.name)
    expect(await search()).toEqual(['Ação social', 'Portal', 'Loja'])
    expect(await search('  PADARIA ')).toEqual(['Loja'])
    expect(await search('nf-2026')).toEqual(['Portal'])
    expect(await search('acao')).toEqual([])
    expect(await search('AÇÃO')).toEqual(['Ação social'])
  })
})

describe('getProject', () => {
  it('gives the steps by position and fails on an unknown id', async () => {
    const { service } = await signedInAdmin()
    const p = await service.createProject({ name: 'P', steps: [{ title: 'a' }, { title: 'b' }, { title: 'c' }] })
    await service.reorderSteps(p.id, [p.steps[2].id])
    expect((await service.getProject(p.id)).steps.map((s) => s.title)).toEqual(['c', 'a', 'b'])
    expect(await failure(service.getProject('nope'))).toBe('Projeto não encontrado')
  })

  it('reads steps without dates and a project without nota_fiscal as null', async () => {
    const { service, storage } = await signedInAdmin()
    const p = await service.createProject({ name: 'P', steps: [{ title: 'a' }] })
    const doc = storedDoc(storage)
    delete doc.projects[0].nota_fiscal
    delete doc.projects[0].steps[0].start_date
    delete doc.projects[0].steps[0].end_date
    storage.data.set(DOC, JSON.stringify(doc))
    const got = await service.getProject(p.id)
    expect(got.nota_fiscal).toBeNull()
    expect(got.steps[0]).toMatchObject({ start_date: null, end_date: null })
    expect((await service.listProjects())[0].nota_fiscal).toBeNull()
  })
})

describe('instantiateTemplate', () => {
  it('copies the template steps by position, numbered without gaps, all todo without dates', async () => {
    const { service } = await signedInAdmin()
    const t = await service.createTemplate({
      name: 'T',
      steps: [
        { title: 'a', weight: 2 },
        { title: ' ' },
        { title: ' ' },
        { title: 'b' },
        { title: 'c', description: 'x' },
      ],
    })
    await service.reorderTemplateSteps(t.id, [t.steps[2].id, t.steps[1].id, t.steps[0].id])
    const before = await service.getTemplate(t.id)
    const p = await service.instantiateTemplate({ template_id: t.id, name: ' Novo ', nota_fiscal: '', client_id: null })
    expect(p).toMatchObject({ name: 'Novo', template_id: t.id, nota_fiscal: null })
    expect(
      p.steps.map((s) => [s.title, s.description, s.weight, s.status, s.position, s.start_date, s.end_date]),
    ).toEqual(before.steps.map((s, k) => [s.title, s.description, s.weight, 'todo', k, null, null]))
    expect(new Set(p.steps.map((s) => s.id)).size).toBe(3)
    expect(p.steps.some((s) => before.steps.some((ts) => ts.id === s.id))).toBe(false)
  })

  it('checks the template before the name', async () => {
    const { service } = await signedInAdmin()
    expect(await failure(service.instantiateTemplate({ template_id: 'nope', name: '' }))).toBe(
      'Template não encontrado',
    )
    const t = await service.createTemplate({ name: 'T', steps: [] })
    expect(await failure(service.instantiateTemplate({ template_id: t.id, name: ' ' }))).toBe('name is required')
    expect((await service.instantiateTemplate({ template_id: t.id, name: 'P' })).steps).toEqual([])
  })
})

describe('removeProject', () => {
  it('drops the project with its steps; an unknown id is no error', async () => {
    const { service, storage } = await signedInAdmin()
    const p = await service.createProject({ name: 'P', steps: [{ title: 'a' }] })
    const q = await service.createProject({ name: 'Q', steps: [] })
    const text = storage.data.get(DOC)
    await service.removeProject('nope')
    expect(storage.data.get(DOC)).toBe(text)
    await service.removeProject(p.id)
    expect(storedDoc(storage).projects.map((x: { id: string }) => x.id)).toEqual([q.id])
    expect(await failure(service.updateStep(p.steps[0].id, { status: 'done' }))).toBe('Passo não encontrado')
  })
})
