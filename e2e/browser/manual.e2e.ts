import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Page } from 'playwright-core'
import { MANUAL_SLIDES } from '../../ui/shell/manualSlides'
import { openSession, type Session } from './browser'
import { signIn } from './pageActions'

const baseUrl = inject('baseUrl')
const N = MANUAL_SLIDES.length
const LAST = MANUAL_SLIDES[N - 1].title
const BEFORE_LAST = MANUAL_SLIDES[N - 2].title
let s: Session
let page: Page

beforeAll(async () => {
  s = await openSession()
  page = s.page
  await page.goto(baseUrl)
  await page.getByRole('button', { name: 'Entrar' }).waitFor()
})
afterAll(async () => {
  await s?.close()
})

const dialog = () => page.getByRole('dialog')
const counter = () => page.locator('.manual-counter').innerText()
const footer = (name: string) => dialog().locator('.manual-actions').getByRole('button', { name })
const stage = (name: string) => dialog().locator('.manual-stage').getByRole('button', { name })

async function openManual(via: 'help' | 'link') {
  if (via === 'help') await page.getByRole('button', { name: 'Como funciona o Obrivo' }).click()
  else await page.getByRole('button', { name: 'Como funciona?' }).click()
  await dialog().waitFor()
  // The dialog takes the focus once its opening animation ends; only then do
  // the arrow keys reach it.
  await expect.poll(() => dialog().evaluate((d) => d.contains(document.activeElement))).toBe(true)
}

describe('quick manual', () => {
  it('opens on the first slide with "Voltar" disabled', async () => {
    await openManual('link')
    expect(await counter()).toBe(`1 / ${N}`)
    expect(await footer('Voltar').isDisabled()).toBe(true)
    const picture = dialog().getByRole('img', { name: 'Tela de login do Obrivo' })
    await expect.poll(() => picture.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(1281)
  })

  it('wraps both ways by the arrow keys', async () => {
    await page.keyboard.press('ArrowLeft')
    expect(await counter()).toBe(`${N} / ${N}`)
    expect(await footer('Entendi').count()).toBe(1)
    await page.keyboard.press('ArrowRight')
    expect(await counter()).toBe(`1 / ${N}`)
  })

  it('wraps both ways by the stage buttons; the footer steps and "Entendi" closes', async () => {
    await stage('Anterior').click()
    expect(await counter()).toBe(`${N} / ${N}`)
    await stage('Próximo').click()
    expect(await counter()).toBe(`1 / ${N}`)
    await footer('Próximo').click()
    expect(await dialog().getByRole('img', { name: 'Lista de projetos em andamento' }).count()).toBe(1)
    await footer('Próximo').click()
    expect(await counter()).toBe(`3 / ${N}`)
    await footer('Voltar').click()
    expect(await counter()).toBe(`2 / ${N}`)
    await dialog()
      .getByRole('tab', { name: `Ir para: ${LAST}` })
      .click()
    await footer('Entendi').click()
    await dialog().waitFor({ state: 'detached' })
  })

  it('the arrow keys still count after the footer reaches the last or the first slide', async () => {
    await openManual('help')
    await dialog()
      .getByRole('tab', { name: `Ir para: ${BEFORE_LAST}` })
      .click()
    await footer('Próximo').click()
    expect(await counter()).toBe(`${N} / ${N}`)
    await page.keyboard.press('ArrowRight')
    expect(await counter()).toBe(`1 / ${N}`)
    await dialog().getByRole('tab', { name: 'Ir para: Projetos', exact: true }).click()
    await footer('Voltar').click()
    expect(await counter()).toBe(`1 / ${N}`)
    await page.keyboard.press('ArrowLeft')
    expect(await counter()).toBe(`${N} / ${N}`)
    await page.keyboard.press('Escape')
    await dialog().waitFor({ state: 'detached' })
  })

  it("shows each slide's picture whole, at 1281 x 645, under its description", async () => {
    await openManual('help')
    for (const slide of MANUAL_SLIDES.filter((each) => each.image)) {
      await dialog()
        .getByRole('tab', { name: `Ir para: ${slide.title}`, exact: true })
        .click()
      const picture = dialog().getByRole('img', { name: slide.alt })
      await expect
        .poll(() => picture.evaluate((img: HTMLImageElement) => [img.naturalWidth, img.naturalHeight]))
        .toEqual([1281, 645])
    }
    await page.keyboard.press('Escape')
    await dialog().waitFor({ state: 'detached' })
  })

  it('opens again on slide 1 after being closed elsewhere', async () => {
    await openManual('help')
    await dialog().getByRole('tab', { name: 'Ir para: Linha do tempo (Gantt)' }).click()
    expect(await counter()).toBe(`5 / ${N}`)
    await page.keyboard.press('Escape')
    await dialog().waitFor({ state: 'detached' })
    await openManual('help')
    expect(await counter()).toBe(`1 / ${N}`)
  })
})

describe('quick manual from the signed-in screens', () => {
  it.each([
    ['the side bar\'s "Ajuda"', () => page.locator('.sidebar').getByRole('button', { name: 'Ajuda' }).click()],
    ['F1', () => page.keyboard.press('F1')],
  ])('opens by %s on its first slide, and its last page tells the keys', async (_, ask) => {
    if ((await page.locator('.sidebar').count()) === 0) {
      // The sign-in screen's manual may still be open.
      if ((await dialog().count()) > 0) await page.keyboard.press('Escape')
      await dialog().waitFor({ state: 'detached' })
      await signIn(page, 'admin', 'kiwiq')
    }
    await ask()
    await dialog().waitFor()
    expect(await counter()).toBe(`1 / ${N}`)
    await dialog()
      .getByRole('tab', { name: `Ir para: ${LAST}` })
      .click()
    const picture = dialog().getByRole('img', { name: MANUAL_SLIDES[N - 1].alt })
    await expect.poll(() => picture.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(1281)
    expect(await dialog().locator('.manual-description').innerText()).toContain('Ctrl+Z')
    await page.keyboard.press('Escape')
    await dialog().waitFor({ state: 'detached' })
  })
})
