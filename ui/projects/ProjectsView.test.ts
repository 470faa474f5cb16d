import { describe, expect, it } from 'vitest'
import { defineComponent, h } from 'vue'
import ConfirmDialog from 'primevue/confirmdialog'
import ProjectsView from './ProjectsView.vue'
import ToastArea from '../common/ToastArea.vue'
import { adminService, mountWithToolkit, settle, signInCommonUser } from '../testing/mount'
import { useAuthStore } from '../../state/auth'
import { useProjectsStore } from '../../state/projects'
import type { DataService } from '../../service/types'

// Two running projects: "Site institucional" with two of three steps to do, and an empty one.
async function seed(service: DataService) {
  const site = await service.createProject({
    name: 'Site institucional',
    nota_fiscal: '123',
    steps: [
      { title: 'Briefing', weight: 2 },
      { title: 'Layout', weight: 3 },
      { title: 'Entrega', weight: 5 },
    ],
  })
  await service.updateStep(site.steps.find((s) => s.title === 'Briefing')!.id, { status: 'done' })
  await service.createProject({ name: 'Aplicativo', steps: [] })
  return site
}

async function mountScreen(role: 'admin' | 'user' = 'admin') {
  const service = await adminService()
  const site = await seed(service)
  if (role === 'user') await signInCommonUser(service)
  const Host = defineComponent(() => () => [h(ProjectsView), h(ToastArea), h(ConfirmDialog)])
  const w = mountWithToolkit(Host)
  await useAuthStore().bootstrap()
  await useProjectsStore().fetchAll()
  await settle()
  return { w, service, site }
}

/** Retries an assertion while the screen's store calls finish. */
async function eventually(check: () => void) {
  for (let i = 0; ; i++) {
    try {
      return check()
    } catch (e) {
      if (i >= 40) throw e
      await settle()
    }
  }
}

async function until<T>(find: () => T | null | undefined): Promise<T> {
  for (let i = 0; i < 50; i++) {
    const found = find()
    if (found) return found
    await settle()
  }
  throw new Error('not found')
}

const text = () => document.body.textContent ?? ''
const buttonNamed = (name: string) =>
  [...document.querySelectorAll<HTMLButtonElement>('button')].find(
    (b) => b.getAttribute('aria-label') === name || b.textContent?.trim() === name,
  )
const card = (name: string) =>
  [...document.querySelectorAll<HTMLElement>('.project-card')].find((c) => c.textContent?.includes(name))!

describe('ProjectsView', { timeout: 30_000 }, () => {
  it('lists the running projects and opens one with its progress; back shows the list again', async () => {
    const { w } = await mountScreen()
    expect(text()).toContain('2 projetos')
    expect(card('Site institucional').textContent).toContain('20%')
    expect(card('Site institucional').textContent).toContain('1 de 3 etapas • 2/10 pontos')
    expect(card('Aplicativo').textContent).toContain('0 de 0 etapas • 0/0 pontos')
    card('Site institucional').click()
    await eventually(() => expect(w.find('.project-detail').exists()).toBe(true))
    expect(w.get('.progress-box').text()).toContain('20%')
    expect(w.get('.progress-box').text()).toContain('1 de 3 etapas concluídas • 2 de 10 pontos')
    buttonNamed('Voltar')!.click()
    await eventually(() => expect(w.find('.project-detail').exists()).toBe(false))
  })

  it('adds a step from the form, which empties at once, and its card line follows', async () => {
    const { w } = await mountScreen()
    card('Aplicativo').click()
    await eventually(() => expect(w.find('.project-detail').exists()).toBe(true))
    await w.get('input[placeholder="Título da etapa..."]').setValue('  Protótipo ')
    await w.get('textarea[placeholder="Descrição (opcional)"]').setValue('Telas principais')
    await w.get('form.add-form').trigger('submit')
    expect((w.get('input[placeholder="Título da etapa..."]').element as HTMLInputElement).value).toBe('')
    await eventually(() => expect(w.get('.progress-box').text()).toContain('0 de 1 etapas concluídas • 0 de 1 pontos'))
    expect(useProjectsStore().current!.steps[0]).toMatchObject({
      title: 'Protótipo',
      description: 'Telas principais',
      weight: 1,
    })
    expect(useProjectsStore().projects.find((p) => p.name === 'Aplicativo')!.steps_count).toBe(1)
  })

  it('names the step removed in its toast, whose "Desfazer" button puts the step back', async () => {
    await mountScreen()
    card('Site institucional').click()
    const row = await until(() =>
      [...document.querySelectorAll<HTMLElement>('.step-item')].find(
        (r) => r.querySelector<HTMLInputElement>('input[aria-label="Título da etapa"]')?.value === 'Layout',
      ),
    )
    row.querySelector<HTMLButtonElement>('button[aria-label="Remover etapa"]')!.click()
    const summary = await until(() => document.querySelector('.p-toast-message .p-toast-summary'))
    expect(summary.textContent).toBe('Etapa "Layout" removida')
    expect(summary.querySelector('bdi')?.textContent).toBe('Layout')
    const undo = document.querySelector<HTMLButtonElement>('.p-toast-message button.toast-action')!
    expect(undo.textContent?.trim()).toBe('Desfazer')
    undo.click()
    await eventually(() =>
      expect(
        [...useProjectsStore().current!.steps].sort((a, b) => a.position - b.position).map((s) => s.title),
      ).toEqual(['Briefing', 'Layout', 'Entrega']),
    )
  })

  it.each([
    ['Cancelar', true, []],
    ['Excluir', false, ['Projeto excluído']],
  ])('deletes the open project only after the question (%s)', async (choice, stays, toasts) => {
    const { w } = await mountScreen()
    card('Site institucional').click()
    await eventually(() => expect(w.find('.project-detail').exists()).toBe(true))
    buttonNamed('Excluir projeto')!.click()
    expect((await until(() => document.querySelector('.p-confirmdialog'))).textContent).toContain(
      'Excluir o projeto "Site institucional"? Esta ação não pode ser desfeita.',
    )
    ;(
      await until(() => document.querySelector<HTMLButtonElement>(`.p-confirmdialog button[aria-label="${choice}"]`))
    ).click()
    await eventually(() => {
      expect(w.find('.project-detail').exists()).toBe(stays)
      expect([...document.querySelectorAll('.p-toast-message')].map((t) => t.textContent?.trim())).toEqual(toasts)
      if (!stays) expect(text()).toContain('1 projeto')
    })
  })

  it('reports a project that cannot be opened and keeps the list', async () => {
    const { w, service, site } = await mountScreen()
    await service.removeProject(site.id)
    card('Site institucional').click()
    await eventually(() => expect(document.querySelector('.p-toast-message')?.textContent).toContain('Falha ao abrir'))
    expect(w.find('.project-detail').exists()).toBe(false)
  })

  it.each([
    ['admin', true],
    ['user', false],
  ] as const)('rights of the %s: create, delete and add forms', async (role, shown) => {
    const { w } = await mountScreen(role)
    expect(!!buttonNamed('Novo projeto')).toBe(shown)
    card('Site institucional').click()
    await eventually(() => expect(w.find('.project-detail').exists()).toBe(true))
    expect(!!buttonNamed('Excluir projeto')).toBe(shown)
    expect(w.find('form.add-form').exists()).toBe(shown)
    expect(w.findAll('button[aria-label="Remover etapa"]').length > 0).toBe(shown)
  })

  it("a chip's whole text shows on hover and goes when the card opens the project", async () => {
    const service = await adminService()
    const client = await service.createClient({ name: 'Construtora Horizonte Azul de Engenharia Ltda.' })
    await service.createProject({ name: 'Sede nova', client_id: client.id, nota_fiscal: '4471', steps: [] })
    const Host = defineComponent(() => () => [h(ProjectsView), h(ToastArea), h(ConfirmDialog)])
    const w = mountWithToolkit(Host)
    await useAuthStore().bootstrap()
    await useProjectsStore().fetchAll()
    await settle()
    const tooltip = () => document.querySelector('.p-tooltip')?.textContent?.trim()
    // The tooltip waits a moment after the pointer arrives.
    const hover = async (el: Element) => {
      el.dispatchEvent(new MouseEvent('mouseenter'))
      await new Promise((resolve) => setTimeout(resolve, 450))
    }
    for (const [chip, whole] of [
      ['.chip:has(.pi-building)', client.name],
      ['.chip:has(.pi-file)', 'NF 4471'],
    ]) {
      await hover(card('Sede nova').querySelector(chip)!)
      await eventually(() => expect(tooltip()).toBe(whole))
      card('Sede nova').querySelector(chip)!.dispatchEvent(new MouseEvent('mouseleave'))
      await eventually(() => expect(tooltip()).toBeUndefined())
    }
    await hover(card('Sede nova').querySelector('.chip')!)
    await eventually(() => expect(tooltip()).toBe(client.name))
    card('Sede nova').click()
    await eventually(() => expect(w.find('.project-detail').exists()).toBe(true))
    await eventually(() => expect(tooltip()).toBeUndefined())
  })
})
