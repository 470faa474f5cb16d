import { beforeAll, describe, expect, it } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import { signIn, signOut } from './pageActions'
import { AUDIT, COMMON_USER, useAdminPage, go, stored, toast } from './adminDocument'

// Templates in the real page: one made with draft steps, its steps reordered
// by a mouse drag and by the keyboard, projects made from it and from
// scratch, and what a common user can do with it.

const held = useAdminPage('Templates')
let page: Page
beforeAll(() => {
  page = held.page
})

const TEMPLATE = 'Implantação ERP'
const dialog = () => page.locator('.p-dialog')
const stepTitles = () =>
  page.locator('.template-step .step-title').evaluateAll((els) => els.map((e) => (e as HTMLInputElement).value))
const handle = (title: string) => page.getByRole('button', { name: `Reordenar etapa ${title}` })
const storedTemplate = async () => (await stored(page)).templates.find((t) => t.name === TEMPLATE)!
const storedTemplateOrder = async () =>
  [...(await storedTemplate()).steps].sort((a, b) => a.position - b.position).map((step) => step.title)
const storedProject = async (name: string) => (await stored(page)).projects.find((p) => p.name === name)

async function addDraft(title: string, weight = 1, description = '') {
  const editor = dialog().locator('.draft-editor')
  await editor.getByPlaceholder('Título da etapa', { exact: true }).fill(title)
  if (description) await editor.getByPlaceholder('Descrição (opcional)').fill(description)
  if (weight > 1)
    await editor
      .locator('.draft-add')
      .getByRole('radio', { name: `Peso ${weight}` })
      .click()
  await editor.getByPlaceholder('Título da etapa', { exact: true }).press('Enter')
}

/** Presses, moves in small steps and releases, as a hand does, resting before the drop. */
async function pointerDrag(from: Locator, to: Locator) {
  const a = (await from.boundingBox())!
  const b = (await to.boundingBox())!
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2)
  await page.mouse.down()
  await page.mouse.move(a.x + a.width / 2 + 4, a.y + a.height / 2 + 4, { steps: 2 })
  await page.mouse.move(b.x + b.width / 2, b.y + 4, { steps: 12 })
  await page.waitForTimeout(250)
  await page.mouse.move(b.x + b.width / 2, b.y + 5)
  await page.mouse.up()
}

describe('templates, as an administrator', () => {
  it('creates a template with its draft steps and shows its detail', async () => {
    await page.getByRole('button', { name: 'Novo template' }).click()
    await page.locator('#template-name').fill(`  ${TEMPLATE}  `)
    await page.locator('#template-description').fill('Roteiro padrão de implantação')
    await addDraft('Kickoff', 2)
    await addDraft('Erro de digitação')
    await addDraft('Migração de dados', 3, 'Cadastros e saldos')
    await addDraft('Treinamento')
    await dialog()
      .locator('.draft-line', { hasText: 'Erro de digitação' })
      .getByRole('button', { name: 'Remover' })
      .click()
    expect(await dialog().locator('.draft-line strong').allInnerTexts()).toEqual([
      'Kickoff',
      'Migração de dados',
      'Treinamento',
    ])
    await dialog().getByRole('button', { name: 'Criar' }).click()
    await toast(page, 'Template criado')
    await page.locator('.template-detail').waitFor()
    expect(await page.locator('.template-detail .screen-title').innerText()).toBe(TEMPLATE)
    expect(await page.locator('.template-detail').innerText()).toContain('3 etapas • 6 pontos totais')
    expect(await stepTitles()).toEqual(['Kickoff', 'Migração de dados', 'Treinamento'])
    const template = await storedTemplate()
    expect(template.description).toBe('Roteiro padrão de implantação')
    expect(
      template.steps.map(({ title, description, weight, position }) => [title, description, weight, position]),
    ).toEqual([
      ['Kickoff', null, 2, 0],
      ['Migração de dados', 'Cadastros e saldos', 3, 1],
      ['Treinamento', null, 1, 2],
    ])
  })

  it('a step dragged by its handle with the mouse is stored at its new place', async () => {
    await pointerDrag(handle('Treinamento'), page.locator('.template-step').first())
    await expect.poll(storedTemplateOrder).toEqual(['Treinamento', 'Kickoff', 'Migração de dados'])
    await expect.poll(stepTitles).toEqual(['Treinamento', 'Kickoff', 'Migração de dados'])
  })

  it('the keyboard moves a step from its handle; Escape puts it back', async () => {
    await handle('Treinamento').focus()
    for (const key of ['Space', 'ArrowDown', 'ArrowDown', 'Space']) await page.keyboard.press(key)
    await expect.poll(storedTemplateOrder).toEqual(['Kickoff', 'Migração de dados', 'Treinamento'])
    await expect.poll(stepTitles).toEqual(['Kickoff', 'Migração de dados', 'Treinamento'])
    const liveRegion = page.locator('.template-detail .live-region')
    expect(await liveRegion.textContent()).toBe('Etapa "Treinamento" solta (posição 3 de 3).')

    await handle('Kickoff').focus()
    for (const key of ['Space', 'ArrowDown', 'Escape']) await page.keyboard.press(key)
    expect(await liveRegion.textContent()).toContain('Movimento cancelado.')
    await expect.poll(stepTitles).toEqual(['Kickoff', 'Migração de dados', 'Treinamento'])
    expect(await storedTemplateOrder()).toEqual(['Kickoff', 'Migração de dados', 'Treinamento'])
  })

  it("back on the list, the template's card tells its step count", async () => {
    await page.getByRole('button', { name: 'Voltar' }).click()
    const card = page.locator('.template-card', { hasText: TEMPLATE })
    await expect.poll(() => card.innerText()).toContain('3 etapas')
  })
})

describe('new projects, as an administrator', () => {
  async function openNewProject() {
    await go(page, 'Projetos')
    if (await page.locator('.project-detail').isVisible()) await page.getByRole('button', { name: 'Voltar' }).click()
    await page.getByRole('button', { name: 'Novo projeto' }).click()
    await dialog().waitFor()
  }

  async function choose(labelId: string, option: string) {
    await page.locator(`[aria-labelledby="${labelId}"]`).click()
    await page.getByRole('option', { name: option }).click()
  }

  it('from the template: its steps in their order, with the client and invoice number chosen', async () => {
    await openNewProject()
    await dialog().getByText('A partir de template', { exact: true }).click()
    await page.locator('#new-project-name').fill('ERP da Construtora')
    await page.locator('#new-project-invoice').fill('NF-9001')
    await choose('new-project-client-label', AUDIT.client)
    expect(await dialog().getByRole('button', { name: 'Criar' }).isDisabled()).toBe(true)
    await choose('new-project-template-label', TEMPLATE)
    await dialog().getByRole('button', { name: 'Criar' }).click()
    await toast(page, 'Projeto criado a partir do template')
    await page.locator('.project-detail').waitFor()

    const doc = await stored(page)
    const project = doc.projects.find((p) => p.name === 'ERP da Construtora')!
    expect(project).toMatchObject({
      template_id: (await storedTemplate()).id,
      nota_fiscal: 'NF-9001',
      client_id: doc.clients.find((c) => c.name === AUDIT.client)!.id,
      description: null,
    })
    expect(project.steps.map((t) => [t.title, t.weight, t.status, t.position])).toEqual([
      ['Kickoff', 2, 'todo', 0],
      ['Migração de dados', 3, 'todo', 1],
      ['Treinamento', 1, 'todo', 2],
    ])
  })

  it('from scratch with initial steps, the steps typed before a switch of mode kept', async () => {
    await openNewProject()
    await page.locator('#new-project-name').fill('Campanha de inverno')
    await addDraft('Briefing', 3)
    await dialog().getByText('A partir de template', { exact: true }).click()
    await dialog().getByText('Do zero', { exact: true }).click()
    await addDraft('Peças gráficas')
    await dialog().getByRole('button', { name: 'Criar' }).click()
    await toast(page, 'Projeto criado')
    await page.locator('.project-detail').waitFor()
    const project = (await storedProject('Campanha de inverno'))!
    expect(project).toMatchObject({ template_id: null, client_id: null, nota_fiscal: null })
    expect(project.steps.map((t) => [t.title, t.weight, t.status, t.position])).toEqual([
      ['Briefing', 3, 'todo', 0],
      ['Peças gráficas', 1, 'todo', 1],
    ])
  })
})

describe('templates, as a common user', () => {
  it('reads the steps and their details but changes nothing', async () => {
    await signOut(page)
    await signIn(page, COMMON_USER.username, COMMON_USER.password)
    await go(page, 'Templates')
    await page.locator('.template-card', { hasText: TEMPLATE }).click()
    await page.locator('.template-detail').waitFor()
    expect(await stepTitles()).toEqual(['Kickoff', 'Migração de dados', 'Treinamento'])
    for (const name of ['Excluir template', 'Remover etapa', 'Adicionar etapa'])
      expect(await page.getByRole('button', { name }).count(), name).toBe(0)
    expect(await page.locator('.drag-handle').count()).toBe(0)
    expect(await page.getByPlaceholder('Título da etapa...').count()).toBe(0)
    const first = page.locator('.template-step').first()
    expect(await first.locator('.step-title').getAttribute('readonly')).not.toBeNull()
    expect(await first.getByRole('radio').first().isDisabled()).toBe(true)

    await page.locator('.template-step').nth(1).getByRole('button', { name: 'Detalhes' }).click()
    const details = page.locator('.step-details textarea')
    expect(await details.inputValue()).toBe('Cadastros e saldos')
    expect(await details.getAttribute('readonly')).not.toBeNull()

    await page.getByRole('button', { name: 'Voltar' }).click()
    expect(await page.getByRole('button', { name: 'Novo template' }).count()).toBe(0)
  })
})
