import { randomUUID } from 'node:crypto'
import type { Page } from 'playwright-core'
import { hashPassword } from '../../service/passwords'
import type { MockDb, Step, StepStatus } from '../../service/types'
import { DOC_KEY, SIGN_IN_TIMEOUT } from './pageActions'

// One project with its steps written straight into the stored document, an
// administrator and a common user, and the steps to open that project in one
// of its views. Shared by the board and timeline tests and the page benchmark.

// Few rounds keep sign-ins quick; verification reads the count from the hash.
const ROUNDS = 1000
export const ADMIN = { id: randomUUID(), username: 'admin', password: 'kiwiq' }
export const COMMON = { id: randomUUID(), username: 'bia', password: 'senha-da-bia' }
export const PROJECT_ID = randomUUID()
export const PROJECT_NAME = 'Reforma da sede'

export interface StepSeed {
  title: string
  status?: StepStatus
  start?: string | null
  end?: string | null
  weight?: number
}

let hashes: Promise<[string, string]> | null = null

export async function projectDoc(seeds: StepSeed[]): Promise<MockDb> {
  hashes ??= Promise.all([hashPassword(ADMIN.password, ROUNDS), hashPassword(COMMON.password, ROUNDS)])
  const [adminHash, commonHash] = await hashes
  const created_at = new Date().toISOString()
  const steps: Step[] = seeds.map((seed, position) => ({
    id: randomUUID(),
    project_id: PROJECT_ID,
    title: seed.title,
    description: null,
    weight: seed.weight ?? 1,
    status: seed.status ?? 'todo',
    position,
    start_date: seed.start ?? null,
    end_date: seed.end ?? null,
  }))
  return {
    users: [
      { id: ADMIN.id, username: ADMIN.username, password_hash: adminHash, role: 'admin', created_at },
      { id: COMMON.id, username: COMMON.username, password_hash: commonHash, role: 'user', created_at },
    ],
    clients: [],
    templates: [],
    projects: [
      {
        id: PROJECT_ID,
        name: PROJECT_NAME,
        description: null,
        nota_fiscal: null,
        client_id: null,
        template_id: null,
        created_at,
        steps,
      },
    ],
  }
}

/** The stored document as the page holds it now. */
export async function storedDoc(page: Page): Promise<MockDb> {
  return page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null'), DOC_KEY)
}

/** The stored steps of the project by position, as "title:status". */
export async function storedOrder(page: Page): Promise<string[]> {
  const doc = await storedDoc(page)
  return [...doc.projects[0].steps].sort((a, b) => a.position - b.position).map((s) => `${s.title}:${s.status}`)
}

export async function storedStep(page: Page, title: string): Promise<Step> {
  return (await storedDoc(page)).projects[0].steps.find((s) => s.title === title)!
}

/**
 * Replaces the stored document, reloads the page signed in as `who` (the
 * stored session survives when it is that user's) and opens the project on
 * the projects screen. Gives the time it took.
 */
export async function loadProject(
  page: Page,
  baseUrl: string,
  doc: MockDb,
  who: { username: string; password: string },
) {
  if (!page.url().startsWith(baseUrl)) await page.goto(baseUrl)
  await page.evaluate(([key, text]) => localStorage.setItem(key, text), [DOC_KEY, JSON.stringify(doc)] as const)
  await page.reload()
  const signInButton = page.getByRole('button', { name: 'Entrar' })
  const userName = page.locator('.sidebar-username')
  await Promise.race([signInButton.waitFor(), userName.waitFor()])
  if ((await userName.count()) > 0 && (await userName.innerText()).trim() !== who.username) {
    await page.getByRole('button', { name: 'Sair' }).click()
  }
  if ((await userName.count()) === 0) {
    await page.getByLabel('Usuário', { exact: true }).fill(who.username)
    await page.locator('#auth-password').fill(who.password)
    await signInButton.click()
    await userName.waitFor({ timeout: SIGN_IN_TIMEOUT })
  }
  await page.locator('.project-card', { hasText: PROJECT_NAME }).click()
  await page.locator('.view-switch').waitFor()
}

/** Chooses a view of the open project. */
export async function chooseView(page: Page, label: 'Lista' | 'Kanban' | 'Gantt'): Promise<void> {
  await page.locator('.view-switch').getByText(label, { exact: true }).click()
}
