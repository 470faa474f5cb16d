// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { adminAndUser, failure, signedInAdmin, storedDoc } from './testSupport'

describe('templates', () => {
  it('createTemplate keeps the index of blank drafts; the new one is listed first', async () => {
    const { service, storage } = await signedInAdmin({ now: () => new Date(Date.UTC(2026, 0, 1)) })
    const old = await service.createTemplate({ name: 'Old', steps: [] })
    const t = await service.createTemplate({
      name: ' Site ',
      description: ' ',
      steps: [{ title: 'a', weight: 0 }, { title: ' ' }, { title: 'c', description: ' x ' }, { title: 'd' }],
    })
    expect(t).toMatchObject({ name: 'Site', description: null, steps_count: 3 })
    expect(t.steps.map((s) => [s.title, s.description, s.weight, s.position])).toEqual([
      ['a', null, 1, 0],
      ['c', 'x', 1, 2],
      ['d', null, 1, 3],
    ])
    expect(Object.keys(storedDoc(storage).templates[0])).toEqual(['id', 'name', 'description', 'created_at', 'steps'])
    expect(Object.keys(t.steps[0])).toEqual(['id', 'template_id', 'title', 'description', 'weight', 'position'])
    expect((await service.listTemplates()).map((x) => [x.id, x.steps_count])).toEqual([
      [t.id, 3],
      [old.id, 0],
    ])
    expect(await failure(service.createTemplate({ name: '  ', steps: [] }))).toBe('name is required')
  })

  it('getTemplate gives steps by position; unknown id fails', async () => {
    const { service } = await signedInAdmin({ now: () => new Date(Date.UTC(2026, 0, 1)) })
    const t = await service.createTemplate({ name: 'T', steps: [{ title: 'a' }, { title: 'b' }, { title: 'c' }] })
    await service.reorderTemplateSteps(t.id, [t.steps[2].id, t.steps[0].id, t.steps[1].id])
    expect((await service.getTemplate(t.id)).steps.map((s) => [s.title, s.position])).toEqual([
      ['c', 0],
      ['a', 1],
      ['b', 2],
    ])
    expect(await failure(service.getTemplate('nope'))).toBe('Template não encontrado')
    expect(await failure(service.reorderTemplateSteps('nope', []))).toBe('Template não encontrado')
  })

  it('step positions: add after the largest, remove leaves the gap', async () => {
    const { service } = await signedInAdmin({ now: () => new Date(Date.UTC(2026, 0, 1)) })
    const t = await service.createTemplate({
      name: 'T',
      steps: [{ title: 'a' }, { title: '' }, { title: '' }, { title: '' }, { title: 'e' }],
    })
    const f = await service.addTemplateStep(t.id, { title: ' f ', weight: 4.4 })
    expect(f).toMatchObject({ title: 'f', weight: 4, position: 5, template_id: t.id })
    await service.removeTemplateStep(t.steps[0].id)
    expect((await service.getTemplate(t.id)).steps.map((s) => s.position)).toEqual([4, 5])
    expect(await failure(service.removeTemplateStep(t.steps[0].id))).toBe('Passo (template) não encontrado')
    expect(await failure(service.addTemplateStep('nope', { title: '' }))).toBe('Template não encontrado')
    expect(await failure(service.addTemplateStep(t.id, { title: ' ' }))).toBe('title is required')
  })

  it('updateTemplateStep applies what is present', async () => {
    const { service } = await signedInAdmin({ now: () => new Date(Date.UTC(2026, 0, 1)) })
    const t = await service.createTemplate({ name: 'T', steps: [{ title: 'a', description: 'd', weight: 3 }] })
    const id = t.steps[0].id
    expect(await service.updateTemplateStep(id, { weight: 0 })).toMatchObject({
      weight: 1,
      title: 'a',
      description: 'd',
    })
    expect(await service.updateTemplateStep(id, { description: '   ', title: ' b ' })).toMatchObject({
      description: null,
      title: 'b',
    })
    expect(await failure(service.updateTemplateStep('nope', {}))).toBe('Passo (template) não encontrado')
  })

  it('removing a template leaves the projects made from it whole', async () => {
    const { service } = await signedInAdmin({ now: () => new Date(Date.UTC(2026, 0, 1)) })
    const t = await service.createTemplate({ name: 'T', steps: [{ title: 'a' }, { title: 'b' }] })
    const p = await service.instantiateTemplate({ template_id: t.id, name: 'P' })
    await service.updateTemplateStep(t.steps[0].id, { title: 'changed' })
    await service.removeTemplate(t.id)
    await service.removeTemplate('nope')
    const got = await service.getProject(p.id)
    expect(got.template_id).toBe(t.id)
    expect(got.steps.map((s) => s.title)).toEqual(['a', 'b'])
    expect(await service.listTemplates()).toEqual([])
  })

  it('a common user may list and open templates but change nothing, reordering included', async () => {
    const { service, userToken } = await adminAndUser()
    const t = await service.createTemplate({ name: 'T', steps: [{ title: 'a' }] })
    service.saveToken(userToken)
    expect(await service.listTemplates()).toHaveLength(1)
    expect((await service.getTemplate(t.id)).steps).toHaveLength(1)
    expect(await failure(service.reorderTemplateSteps(t.id, [t.steps[0].id]))).toBe('Apenas administradores')
  })
})
