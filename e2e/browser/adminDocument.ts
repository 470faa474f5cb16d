// The stored document and the common steps of the administration tests: a
// common user, three clients (one linked to a running project), completed
// projects found by name, client or invoice number, all made through the data
// service's own operations.
import { afterAll, beforeAll, inject } from 'vitest'
import type { Page } from 'playwright-core'
import { makeService, signInAdmin, storedDoc } from '../../service/testSupport'
import type { MockDb } from '../../service/types'
import { openSession, type Session } from './browser'
import { DOC_KEY, seedDocument, signIn } from './pageActions'

export const COMMON_USER = { username: 'bia', password: 'senha-da-bia' }
export const LINKED_CLIENT = 'Transportadora Rápida'
export const LINKED_PROJECT = 'Portal de rastreio'
export const AUDIT = { name: 'Auditoria fiscal', client: 'Construtora Horizonte', invoice: 'NF-8841' }
export const TRAINING = { name: 'Treinamento da equipe', invoice: '2025-0042' }

export async function adminDocument(): Promise<unknown> {
  const { service, storage } = makeService()
  await signInAdmin(service)
  await service.createUser({ ...COMMON_USER, role: 'user' })
  const horizonte = await service.createClient({ name: AUDIT.client, doc: '11.222.333/0001-81' })
  await service.createClient({ name: 'Mercado Bom Preço', email: 'compras@bompreco.com.br' })
  const linked = await service.createClient({ name: LINKED_CLIENT })
  await service.createProject({ name: LINKED_PROJECT, client_id: linked.id, steps: [{ title: 'Mapa de entregas' }] })
  const done = async (input: Parameters<typeof service.createProject>[0]) => {
    const project = await service.createProject(input)
    for (const step of project.steps) await service.updateStep(step.id, { status: 'done' })
  }
  await done({
    name: AUDIT.name,
    client_id: horizonte.id,
    nota_fiscal: AUDIT.invoice,
    steps: [{ title: 'Conferência de notas' }, { title: 'Relatório final' }],
  })
  await done({ name: TRAINING.name, nota_fiscal: TRAINING.invoice, steps: [{ title: 'Aula inaugural' }] })
  await done({ name: 'Mudança de escritório', steps: [{ title: 'Caixas' }] })
  return storedDoc(storage)
}

/**
 * One browser session for a test file, over this document, signed in as the
 * administrator on the screen of the side-bar entry given.
 */
export function useAdminPage(entry: string): { page: Page } {
  const held = {} as { page: Page }
  let session: Session | undefined
  beforeAll(async () => {
    session = await openSession({ width: 1280, height: 800 })
    held.page = session.page
    await seedDocument(held.page, await adminDocument())
    await held.page.goto(inject('baseUrl'))
    await signIn(held.page, 'admin', 'kiwiq')
    await go(held.page, entry)
  })
  afterAll(async () => {
    await session?.close()
  })
  return held
}

/** The stored document as the page holds it now. */
export async function stored(page: Page): Promise<MockDb> {
  return page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null'), DOC_KEY)
}

export async function go(page: Page, entry: string): Promise<void> {
  await page.locator('.sidebar-entry', { hasText: entry }).click()
  await page.locator('.sidebar-entry.active', { hasText: entry }).waitFor()
}

/** Waits for a toast whose text holds every part given. */
export async function toast(page: Page, ...parts: string[]): Promise<void> {
  let message = page.locator('.p-toast-message')
  for (const part of parts) message = message.filter({ hasText: part })
  await message.first().waitFor()
}

/** Answers the open delete question after checking its text. */
export async function confirmDelete(page: Page, question: string): Promise<void> {
  const dialog = page.locator('.p-confirmdialog')
  await dialog.getByText(question, { exact: true }).waitFor()
  await dialog.getByRole('button', { name: 'Excluir' }).click()
  await dialog.waitFor({ state: 'detached' })
}

/** The texts of a table's body cells, row by row. */
export async function tableRows(page: Page): Promise<string[][]> {
  return page
    .locator('.p-datatable-tbody tr')
    .evaluateAll((rows) =>
      rows.map((row) => [...row.querySelectorAll('td')].map((td) => (td.textContent ?? '').trim())),
    )
}
