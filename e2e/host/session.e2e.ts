// A login session lives in the web view's local storage, so it must outlast a
// restart of the program; signing out must outlast one too.
import { describe, expect, it } from 'vitest'
import { By, until, type WebDriver } from 'selenium-webdriver'
import { TOKEN_KEY } from '../../service/tokens'
import { launchApp, useTestEnvironment } from './harness'

// Signing in hashes the password with many PBKDF2 rounds.
const SIGN_IN_TIMEOUT = 45_000

const env = useTestEnvironment()

async function signIn(driver: WebDriver, username: string, password: string) {
  const user = await driver.wait(until.elementLocated(By.id('auth-username')), 15_000)
  await user.sendKeys(username)
  await driver.findElement(By.id('auth-password')).sendKeys(password)
  await driver.findElement(By.css('button[type="submit"]')).click()
  await driver.wait(until.elementLocated(By.css('.sidebar')), SIGN_IN_TIMEOUT)
}

async function signedInName(driver: WebDriver): Promise<string> {
  return driver.executeScript<string>("return document.querySelector('.sidebar-username').textContent.trim()")
}

/** Which screen the page settles on after start: the side bar or the sign-in form. */
async function settledScreen(driver: WebDriver): Promise<'signed in' | 'sign-in form'> {
  const found = await driver.wait(until.elementLocated(By.css('.sidebar, #auth-username')), 20_000)
  return (await found.getAttribute('id')) === 'auth-username' ? 'sign-in form' : 'signed in'
}

describe('login session across restarts of the program', () => {
  it('stays signed in after a restart, and signed out after signing out and restarting', async () => {
    let app = await launchApp({ ...env })
    try {
      expect(await settledScreen(app.driver)).toBe('sign-in form')
      await signIn(app.driver, 'admin', 'kiwiq')
      expect(await signedInName(app.driver)).toBe('admin')
    } finally {
      expect(await app.close()).toBe(0)
    }

    app = await launchApp({ ...env })
    try {
      expect(await settledScreen(app.driver)).toBe('signed in')
      expect(await signedInName(app.driver)).toBe('admin')
      await app.driver.findElement(By.css('button[aria-label="Sair"]')).click()
      await app.driver.wait(until.elementLocated(By.id('auth-username')), 10_000)
    } finally {
      expect(await app.close()).toBe(0)
    }

    app = await launchApp({ ...env })
    try {
      expect(await settledScreen(app.driver)).toBe('sign-in form')
      const token = await app.driver.executeScript('return localStorage.getItem(arguments[0])', TOKEN_KEY)
      expect(token).toBeNull()
    } finally {
      expect(await app.close()).toBe(0)
    }
  })
})
