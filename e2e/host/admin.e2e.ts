// A client and a template created through the real window's screens are in
// local storage, and on those screens, after a restart of the program.
import { describe, expect, it } from 'vitest'
import { By, Key, until, type WebDriver } from 'selenium-webdriver'
import { DOC_KEY } from '../../service/document'
import { launchApp, signInWindow, useTestEnvironment } from './harness'
import { adminDocument } from '../browser/adminDocument'

const CLIENT = 'Cooperativa Vale Verde'
const TEMPLATE = 'Onboarding de cooperados'
const env = useTestEnvironment()

const byText = (tag: string, text: string) => By.xpath(`//${tag}[normalize-space(.)="${text}"]`)
const button = (label: string) => By.xpath(`//button[normalize-space(.)="${label}" or @aria-label="${label}"]`)

async function goTo(driver: WebDriver, entry: string) {
  await driver.findElement(By.xpath(`//*[contains(@class,"sidebar-entry")][contains(., "${entry}")]`)).click()
  await driver.wait(until.elementLocated(By.css('.sidebar-entry.active')), 5000)
}

async function storedDoc(driver: WebDriver) {
  const text = await driver.executeScript<string>('return localStorage.getItem(arguments[0])', DOC_KEY)
  return JSON.parse(text) as {
    clients: { name: string; doc: string | null }[]
    templates: { name: string; steps: { title: string; position: number }[] }[]
  }
}

const storedClient = async (driver: WebDriver) => (await storedDoc(driver)).clients.find((c) => c.name === CLIENT)
const storedTemplate = async (driver: WebDriver) =>
  (await storedDoc(driver)).templates.find((t) => t.name === TEMPLATE)

async function waitForDialogClosed(driver: WebDriver) {
  await driver.wait(async () => (await driver.findElements(By.css('.p-dialog'))).length === 0, 10_000)
}

describe('administration in the real window', () => {
  it('a client and a template created on their screens are there again after a restart', async () => {
    let app = await launchApp({ ...env })
    try {
      const { driver } = app
      await driver.wait(until.elementLocated(By.id('auth-username')), 20_000)
      const doc = await adminDocument()
      await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', DOC_KEY, JSON.stringify(doc))
      await driver.navigate().refresh()
      await signInWindow(driver)

      await goTo(driver, 'Clientes')
      await driver.wait(until.elementLocated(button('Novo cliente')), 10_000).click()
      const name = await driver.wait(until.elementLocated(By.id('client-name')), 10_000)
      await driver.wait(until.elementIsVisible(name), 5000)
      await name.sendKeys(CLIENT)
      await driver.findElement(By.id('client-doc')).sendKeys('52998224725')
      expect(await driver.findElement(By.id('client-doc')).getAttribute('value')).toBe('529.982.247-25')
      await driver.findElement(button('Salvar')).click()
      await driver.wait(async () => (await storedClient(driver)) !== undefined, 10_000)
      await waitForDialogClosed(driver)
      expect(await storedClient(driver)).toMatchObject({ doc: '529.982.247-25' })

      await goTo(driver, 'Templates')
      await driver.wait(until.elementLocated(button('Novo template')), 10_000).click()
      const templateName = await driver.wait(until.elementLocated(By.id('template-name')), 10_000)
      await driver.wait(until.elementIsVisible(templateName), 5000)
      await templateName.sendKeys(TEMPLATE)
      const stepTitle = await driver.findElement(By.css('.draft-editor input[placeholder="Título da etapa"]'))
      await stepTitle.sendKeys('Cadastro', Key.ENTER)
      await stepTitle.sendKeys('Assembleia de boas-vindas', Key.ENTER)
      await driver.findElement(By.css('.p-dialog-footer')).findElement(button('Criar')).click()
      await driver.wait(async () => (await storedTemplate(driver)) !== undefined, 10_000)
      await driver.wait(until.elementLocated(By.css('.template-detail')), 10_000)
    } finally {
      expect(await app.close()).toBe(0)
    }

    app = await launchApp({ ...env })
    try {
      const { driver } = app
      await driver.wait(until.elementLocated(By.css('.sidebar')), 20_000)
      expect(await storedClient(driver)).toMatchObject({ doc: '529.982.247-25' })
      const template = (await storedTemplate(driver))!
      expect([...template.steps].sort((a, b) => a.position - b.position).map((s) => s.title)).toEqual([
        'Cadastro',
        'Assembleia de boas-vindas',
      ])

      await goTo(driver, 'Clientes')
      await driver.wait(until.elementLocated(byText('td', CLIENT)), 10_000)
      await goTo(driver, 'Templates')
      // The template left open before the restart is closed: the store starts afresh.
      const card = await driver.wait(
        until.elementLocated(By.xpath(`//*[contains(@class,"template-card")][contains(., "${TEMPLATE}")]`)),
        10_000,
      )
      expect(await card.getText()).toContain('2 etapas')
    } finally {
      expect(await app.close()).toBe(0)
    }
  })
})
