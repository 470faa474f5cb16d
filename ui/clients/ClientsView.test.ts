import { beforeEach, describe, expect, it, vi } from 'vitest'
import type { DOMWrapper, VueWrapper } from '@vue/test-utils'
import ClientsView from './ClientsView.vue'
import { useAuthStore } from '../../state/auth'
import { useClientsStore } from '../../state/clients'
import type { DataService } from '../../service/types'
import { dialogButton, typeInto } from '../testing/dialog'
import {
  adminService,
  confirmButton,
  freshPinia,
  mountScreen,
  settle,
  signInCommonUser,
  toastTexts,
} from '../testing/mount'

let service: DataService
beforeEach(async () => {
  service = await adminService()
})

async function mountClients() {
  const pinia = freshPinia()
  await useAuthStore().bootstrap()
  await useClientsStore().fetchAll()
  const w = mountScreen(ClientsView, pinia)
  await settle()
  return w
}

const byText = (w: VueWrapper, text: string) => w.findAll('button').find((b) => b.text() === text)!
const body = () => document.body
const docField = () => body().querySelector<HTMLInputElement>('#client-doc')!
const saveButton = () => dialogButton('Salvar')
const setName = (text: string) => typeInto('#client-name', text)

describe('client dialog', () => {
  it('masks the document on every input and allows "Salvar" only with a name and a sound document', async () => {
    const w = await mountClients()
    await byText(w, 'Novo cliente').trigger('click')
    await settle()
    expect(saveButton().disabled).toBe(true)
    await setName('  ')
    expect(saveButton().disabled).toBe(true)
    await setName('Acme')
    expect(saveButton().disabled).toBe(false)

    const cases: [typed: string, shown: string, message: string | null][] = [
      ['1', '1', 'CPF incompleto'],
      ['1a', '1', 'CPF incompleto'],
      ['529982247', '529.982.247', 'CPF incompleto'],
      ['529.982.247-25', '529.982.247-25', null],
      ['529.982.247-25x', '529.982.247-25', null],
      ['529.982.247-24', '529.982.247-24', 'CPF inválido'],
      ['529.982.247-251', '52.998.224/7251', 'CNPJ incompleto'],
      ['11222333000181', '11.222.333/0001-81', null],
      ['５２９．９８２．２４７－２５', '529.982.247-25', null],
      ['١١٢٢٢٣٣٣٠٠٠١٨١', '11.222.333/0001-81', null],
      ['۵۲۹۹۸۲۲۴۷۲۵', '529.982.247-25', null],
      ['५२९९८२२४७२४', '529.982.247-24', 'CPF inválido'],
      ['', '', null],
    ]
    for (const [typed, shown, message] of cases) {
      await typeInto('#client-doc', typed)
      expect(docField().value, typed).toBe(shown)
      expect(body().querySelector('#client-doc-error')?.textContent?.trim() ?? null, typed).toBe(message)
      expect(docField().getAttribute('aria-invalid') === 'true', typed).toBe(message !== null)
      expect(saveButton().disabled, typed).toBe(message !== null)
    }
  })

  it('creates with the masked document, then opens empty again; an edit starts from the stored client', async () => {
    const w = await mountClients()
    await byText(w, 'Novo cliente').trigger('click')
    await settle()
    await setName('Zeta Ltda')
    await typeInto('#client-doc', '11222333000181')
    saveButton().click()
    await vi.waitFor(() => expect(body().querySelector('.p-dialog')).toBeNull())
    expect(toastTexts()).toEqual(['Cliente criado'])
    expect((await service.listClients())[0]).toMatchObject({ name: 'Zeta Ltda', doc: '11.222.333/0001-81' })
    expect(w.text()).toContain('Zeta Ltda')

    await byText(w, 'Novo cliente').trigger('click')
    await settle()
    expect(body().querySelector<HTMLInputElement>('#client-name')!.value).toBe('')
    expect(docField().value).toBe('')
  })

  it('editing a client whose stored document is invalid shows the message at once', async () => {
    await service.createClient({ name: 'Velho', doc: '123.456.789-00', email: null })
    const w = await mountClients()
    await w.find('button[aria-label="Editar"]').trigger('click')
    await settle()
    expect(body().querySelector('.p-dialog-title')?.textContent).toBe('Editar cliente')
    expect(docField().value).toBe('123.456.789-00')
    expect(body().querySelector('#client-doc-error')?.textContent?.trim()).toBe('CPF inválido')
    expect(saveButton().disabled).toBe(true)
    await typeInto('#client-doc', '')
    await setName('Novo nome')
    saveButton().click()
    await vi.waitFor(() => expect(toastTexts()).toEqual(['Cliente atualizado']))
    expect(await service.listClients()).toMatchObject([{ name: 'Novo nome', doc: null }])
  })
})

describe('clients table', () => {
  it('deletes a client only once confirmed, naming it, and its project loses the link', async () => {
    const client = await service.createClient({ name: 'Acme' })
    const project = await service.createProject({ name: 'Site', client_id: client.id, steps: [] })
    const w = await mountClients()
    await w.find('button[aria-label="Excluir"]').trigger('click')
    await settle()
    expect(document.querySelector('.p-confirmdialog')?.textContent).toContain(
      'Excluir o cliente "Acme"? Projetos vinculados ficarão sem cliente.',
    )
    confirmButton('Cancelar')!.click()
    await settle()
    expect(await service.listClients()).toHaveLength(1)
    await w.find('button[aria-label="Excluir"]').trigger('click')
    await settle()
    confirmButton('Excluir')!.click()
    await vi.waitFor(() => expect(toastTexts()).toEqual(['Cliente excluído']))
    expect(w.text()).toContain('Nenhum cliente cadastrado.')
    expect((await service.getProject(project.id)).client_id).toBeNull()
  })

  it.each([
    [10, false],
    [11, true],
  ])(
    'with %i clients the pager shows: %s',
    async (count, pager) => {
      for (let i = 0; i < count; i++) await service.createClient({ name: `Cliente ${String(i).padStart(2, '0')}` })
      const w = await mountClients()
      expect(w.find('.p-paginator').exists()).toBe(pager)
      expect(w.findAll('tbody tr')).toHaveLength(10)
    },
    30_000,
  )

  it('shows "—" for a missing document or e-mail and the empty text without clients', async () => {
    const empty = await mountClients()
    expect(empty.text()).toContain('Nenhum cliente cadastrado.')
    empty.unmount()
    await service.createClient({ name: 'Sem nada', doc: '  ', email: '' })
    const w = await mountClients()
    expect(w.findAll('tbody td').map((td) => td.text())).toEqual(['Sem nada', '—', '—', ''])
  })

  it('a common user sees the table without "Novo cliente" or row actions', async () => {
    await service.createClient({ name: 'Acme' })
    await signInCommonUser(service)
    const w = await mountClients()
    expect(w.text()).toContain('Acme')
    expect(w.findAll('button').map((b: DOMWrapper<Element>) => b.text())).not.toContain('Novo cliente')
    expect(w.find('button[aria-label="Editar"]').exists()).toBe(false)
    expect(w.findAll('thead th')).toHaveLength(3)
  })
})
