// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { adminAndUser, DOC, failure, signedInAdmin } from './testSupport'

describe('steps', () => {
  it('addStep appends after the largest position and checks project before title', async () => {
    const { service } = await signedInAdmin()
    const p = await service.createProject({
      name: 'P',
      steps: [{ title: 'a' }, { title: '' }, { title: '' }, { title: '' }, { title: 'e' }],
    })
    const s = await service.addStep(p.id, { title: ' f ', weight: 9, start_date: '2026-03-01' })
    expect(s).toMatchObject({
      title: 'f',
      weight: 5,
      position: 5,
      status: 'todo',
      start_date: '2026-03-01',
      end_date: null,
    })
    expect(await failure(service.addStep('nope', { title: '' }))).toBe('Projeto não encontrado')
    expect(await failure(service.addStep(p.id, { title: '  ' }))).toBe('title is required')
    const empty = await service.createProject({ name: 'E', steps: [] })
    expect((await service.addStep(empty.id, { title: 'x' })).position).toBe(0)
  })

  it('updateStep applies what is present; dates are set, never cleared', async () => {
    const { service } = await signedInAdmin()
    const p = await service.createProject({
      name: 'P',
      steps: [{ title: 'a', description: 'd', end_date: '2026-05-05' }],
    })
    const id = p.steps[0].id
    expect(await service.updateStep(id, { weight: 7 })).toMatchObject({ weight: 5, title: 'a', description: 'd' })
    expect(await service.updateStep(id, { weight: null })).toMatchObject({ weight: 1 })
    expect(await service.updateStep(id, { end_date: null, description: null })).toMatchObject({
      end_date: '2026-05-05',
      description: null,
    })
    expect(await service.updateStep(id, { title: '  ', start_date: '2026-01-01', status: 'doing' })).toMatchObject({
      title: '',
      start_date: '2026-01-01',
      status: 'doing',
    })
    expect(await failure(service.updateStep('nope', { status: 'done' }))).toBe('Passo não encontrado')
  })

  it('a common user may change only the status, and a null date', async () => {
    const { service, userToken, storage } = await adminAndUser()
    const p = await service.createProject({ name: 'P', steps: [{ title: 'a' }] })
    const id = p.steps[0].id
    service.saveToken(userToken)
    const refused = 'Apenas admin pode alterar título, peso, descrição ou datas'
    for (const patch of [
      { status: 'done' as const, title: 'x' },
      { weight: 3 },
      { description: null },
      { start_date: '2026-01-01' },
      { end_date: '2026-01-01' },
    ]) {
      const text = storage.data.get(DOC)
      expect(await failure(service.updateStep(id, patch))).toBe(refused)
      expect(storage.data.get(DOC)).toBe(text)
    }
    expect(await failure(service.updateStep('nope', { title: 'x' }))).toBe(refused)
    expect(await service.updateStep(id, { status: 'doing', start_date: null })).toMatchObject({ status: 'doing' })
  })

  it('removeStep leaves a gap, and fails on an unknown id', async () => {
    const { service } = await signedInAdmin()
    const p = await service.createProject({ name: 'P', steps: [{ title: 'a' }, { title: 'b' }, { title: 'c' }] })
    await service.removeStep(p.steps[1].id)
    expect((await service.getProject(p.id)).steps.map((s) => s.position)).toEqual([0, 2])
    expect(await failure(service.removeStep(p.steps[1].id))).toBe('Passo não encontrado')
  })

  it('reorderSteps by a common user; unknown project fails', async () => {
    const { service, userToken } = await adminAndUser()
    const p = await service.createProject({ name: 'P', steps: [{ title: 'a' }, { title: 'b' }, { title: 'c' }] })
    service.saveToken(userToken)
    await service.reorderSteps(p.id, p.steps.map((s) => s.id).reverse())
    expect((await service.getProject(p.id)).steps.map((s) => [s.title, s.position])).toEqual([
      ['c', 0],
      ['b', 1],
      ['a', 2],
    ])
    expect(await failure(service.reorderSteps('nope', []))).toBe('Projeto não encontrado')
  })
})
