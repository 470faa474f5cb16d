import { beforeEach, describe, expect, it, vi } from 'vitest'
import type { VueWrapper } from '@vue/test-utils'
import UsersView from './UsersView.vue'
import { useAuthStore } from '../../state/auth'
import type { DataService } from '../../service/types'
import { dialogButton, typeInto } from '../testing/dialog'
import { adminService, attributesHolding, freshPinia, mountScreen, settle, toastTexts } from '../testing/mount'

let service: DataService
beforeEach(async () => {
  service = await adminService()
})

async function mountUsers() {
  const pinia = freshPinia()
  await useAuthStore().bootstrap()
  const w = mountScreen(UsersView, pinia)
  // The screen loads the accounts itself; the signed-in one is always there.
  await vi.waitFor(() => expect(w.findAll('.username').length).toBeGreaterThan(0))
  return w
}

const rowOf = (w: VueWrapper, name: string) => w.findAll('tbody tr').find((tr) => tr.find('.username').text() === name)!
const field = (id: string) => document.querySelector<HTMLInputElement>(`#${id}`)!
const type = (id: string, text: string) => typeInto(`#${id}`, text)

async function openDialog(w: VueWrapper) {
  await w
    .findAll('button')
    .find((b) => b.text() === 'Novo usuário')!
    .trigger('click')
  await settle()
}

const hintRed = (id: string) => field(id).classList.contains('field-hint-error')

describe('users table', () => {
  it('marks the own row with "você" and protects it; other rows stay enabled', async () => {
    await service.createUser({ username: 'bia', password: 'senha-da-bia', role: 'admin' })
    const w = await mountUsers()
    const own = rowOf(w, 'admin')
    expect(own.find('.own-tag').text()).toBe('você')
    expect(own.find('button[aria-label="Excluir"]').attributes('disabled')).toBeDefined()
    expect(
      own
        .findAll('button')
        .find((b) => b.text() === 'Rebaixar')!
        .attributes('disabled'),
    ).toBeDefined()
    const other = rowOf(w, 'bia')
    expect(other.find('.own-tag').exists()).toBe(false)
    expect(other.findAll('button').every((b) => b.attributes('disabled') === undefined)).toBe(true)
  })

  it('demoting and promoting swap the tag and the button at once', async () => {
    await service.createUser({ username: 'bia', password: 'senha-da-bia', role: 'admin' })
    const w = await mountUsers()
    await rowOf(w, 'bia')
      .findAll('button')
      .find((b) => b.text() === 'Rebaixar')!
      .trigger('click')
    await vi.waitFor(() => expect(rowOf(w, 'bia').find('.p-tag').text()).toBe('Comum'))
    expect(toastTexts()).toContain('bia agora é usuário comum')
    await rowOf(w, 'bia')
      .findAll('button')
      .find((b) => b.text() === 'Tornar admin')!
      .trigger('click')
    await vi.waitFor(() => expect(rowOf(w, 'bia').find('.p-tag').text()).toBe('Administrador'))
    expect((await service.listUsers()).find((u) => u.username === 'bia')!.role).toBe('admin')
  })

  it.each([
    [10, false],
    [11, true],
  ])(
    'with %i users the pager shows: %s',
    async (count, pager) => {
      for (let i = 1; i < count; i++)
        await service.createUser({ username: `user${i}`, password: '12345678', role: 'user' })
      const w = await mountUsers()
      await vi.waitFor(() => expect(w.findAll('tbody tr')).toHaveLength(10))
      expect(w.find('.p-paginator').exists()).toBe(pager)
    },
    30_000,
  )
})

describe('new user dialog', () => {
  it('hints turn red only for short non-empty values; "Criar" waits for both rules', async () => {
    const w = await mountUsers()
    await openDialog(w)
    expect(field('new-user-name').getAttribute('maxlength')).toBe('64')
    expect(field('new-user-password').type).toBe('password')
    expect(field('new-user-password').getAttribute('autocomplete')).toBe('new-password')
    const cases: [string, string, boolean, boolean, boolean][] = [
      ['', '', false, false, false],
      ['ab', '', true, false, false],
      ['  ', '1234567', true, true, false],
      ['ana', '1234567', false, true, false],
      ['ana', '        ', false, false, true],
    ]
    for (const [name, password, nameRed, passwordRed, enabled] of cases) {
      await type('new-user-name', name)
      await type('new-user-password', password)
      expect([
        hintRed('new-user-name-hint'),
        hintRed('new-user-password-hint'),
        !dialogButton('Criar').disabled,
      ]).toEqual([nameRed, passwordRed, enabled])
    }
    expect(attributesHolding('        ')).toEqual([])
  })

  it('creates trimmed, lists the account last and opens empty again', async () => {
    const w = await mountUsers()
    await openDialog(w)
    await type('new-user-name', '  aaron  ')
    await type('new-user-password', 'segredo-forte')
    dialogButton('Administrador').click()
    await settle()
    dialogButton('Criar').click()
    // Hashing the password takes a while.
    await vi.waitFor(() => expect(document.querySelector('.p-dialog')).toBeNull())
    expect(w.findAll('.username').map((c) => c.text())).toEqual(['admin', 'aaron'])
    expect(rowOf(w, 'aaron').find('.p-tag').text()).toBe('Administrador')
    expect(attributesHolding('segredo-forte')).toEqual([])
    expect(document.body.textContent).not.toContain('segredo-forte')
    expect(document.body.textContent).not.toContain('pbkdf2')

    await openDialog(w)
    expect([field('new-user-name').value, field('new-user-password').value]).toEqual(['', ''])
    expect(dialogButton('Comum').getAttribute('aria-pressed')).toBe('true')
  })

  it('a duplicate name shows the error and keeps the dialog with what was typed', async () => {
    const w = await mountUsers()
    await openDialog(w)
    await type('new-user-name', 'admin')
    await type('new-user-password', 'outra-senha')
    dialogButton('Criar').click()
    await vi.waitFor(() => expect(toastTexts()).toEqual(['Erro ao criar usuáriousername já existe']))
    expect(field('new-user-name').value).toBe('admin')
    expect(dialogButton('Criar').disabled).toBe(false)
  })
})
