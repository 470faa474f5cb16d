// A stored document that cannot be read whole and takes more than half of
// WebKit's local-storage quota: its copy and the new document do not fit
// together, so the save that would replace it fails and says what is kept.
import { describe, expect, it } from 'vitest'
import { By, until } from 'selenium-webdriver'
import { DOC_KEY as DOC } from '../../service/document'
import { launchApp, useTestEnvironment } from './harness'

const SIGN_IN_TIMEOUT = 45_000
const env = useTestEnvironment()

describe('an unreadable document at the storage quota', () => {
  it('signing in, which saves the converted document, fails with the reason and replaces nothing', async () => {
    const app = await launchApp({ ...env })
    try {
      const { driver } = app
      await driver.wait(until.elementLocated(By.id('auth-username')), 15_000)
      // The longest text this origin can store under one key, then a document
      // of 60 % of it: readable in part (its projects are no list) and with a
      // clear-text password, which the first load converts and saves at once.
      const stored = await driver.executeScript<number>(`
        const probe = 'quadrilo:probe'
        const fits = (n) => { try { localStorage.setItem(probe, 'x'.repeat(n)); return true } catch { return false } }
        let lo = 1 << 18
        while (fits(lo * 2)) lo *= 2
        let hi = lo * 2
        while (hi - lo > lo / 50) { const mid = Math.round((lo + hi) / 2); if (fits(mid)) lo = mid; else hi = mid }
        localStorage.removeItem(probe)
        const head = '{"users":[{"id":"a1","username":"ana","password":"senha-antiga","role":"admin"}],"projects":"'
        const text = head + 'x'.repeat(Math.round(lo * 0.6)) + '"}'
        localStorage.setItem(arguments[0], text)
        return text.length`, DOC)

      await driver.findElement(By.id('auth-username')).sendKeys('ana')
      await driver.findElement(By.id('auth-password')).sendKeys('senha-antiga')
      await driver.findElement(By.css('button[type="submit"]')).click()
      const error = await driver.wait(until.elementLocated(By.css('.auth-error')), SIGN_IN_TIMEOUT)
      // The message fades in from nothing: its text is read once it shows.
      const reason =
        /^Não foi possível salvar: não há espaço .*Nada foi alterado; os dados ilegíveis continuam guardados como estavam\.$/s
      await driver.wait(until.elementTextMatches(error, reason), 5_000).catch(() => undefined)
      expect(await error.getText()).toMatch(reason)
      const after = await driver.executeScript<[number, string[]]>(`
        const keys = Object.keys(localStorage).filter((k) => k.startsWith(arguments[0] + ':unreadable'))
        return [localStorage.getItem(arguments[0]).length, keys]`, DOC)
      expect(after).toEqual([stored, []])
    } finally {
      await app.quit()
    }
  })
})
