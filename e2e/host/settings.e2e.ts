import { describe, expect, it } from 'vitest'
import { By, until } from 'selenium-webdriver'
import { launchApp, signInWindow, useTestEnvironment } from './harness'

const env = useTestEnvironment()

describe('the administrator password setting', () => {
  it.each([undefined, '', `s3nh@ "aspas" \\ </script> ç ${'\u2028'}`])(
    'OBRIVO_ADMIN_PASSWORD=%j is no longer readable on the bridge once the page has started',
    async (setting) => {
      const app = await launchApp({ ...env, env: setting === undefined ? {} : { OBRIVO_ADMIN_PASSWORD: setting } })
      try {
        await app.driver.wait(until.elementLocated(By.id('auth-username')), 20_000)
        const left = await app.driver.executeScript(
          "return [typeof window.__OBRIVO__?.invoke, 'adminPassword' in window.__OBRIVO__, JSON.stringify(window.__OBRIVO__)]",
        )
        expect(left).toEqual(['function', false, '{}'])
      } finally {
        await app.quit()
      }
    },
  )

  it('the administrator signs in with the password set', async () => {
    const password = 's3nh@ "aspas" \\ </script> ç'
    const app = await launchApp({ ...env, env: { OBRIVO_ADMIN_PASSWORD: password } })
    try {
      await signInWindow(app.driver, 'admin', password)
    } finally {
      await app.quit()
    }
  })
})

describe('links meant for a new window', () => {
  it('go to the opener instead of navigating or opening a window', async () => {
    const app = await launchApp({ ...env })
    try {
      const before = await app.driver.getCurrentUrl()
      await app.driver.executeScript(`
        for (const [id, target] of [['blank', '_blank'], ['plain', '']]) {
          const a = document.createElement('a');
          a.id = id; a.href = 'https://example.invalid/'; a.target = target; a.textContent = id;
          document.body.prepend(a);
        }
        window.__clicks = [];
        document.addEventListener('click', (e) => window.__clicks.push(e.defaultPrevented));`)
      await app.driver.executeScript("document.getElementById('blank').click()")
      expect(await app.driver.executeScript('return window.__clicks')).toEqual([true])
      expect(await app.driver.getAllWindowHandles()).toHaveLength(1)
      expect(await app.driver.getCurrentUrl()).toBe(before)
      // A same-window link is left to the page.
      await app.driver.executeScript("document.getElementById('plain').addEventListener('click', (e) => e.preventDefault()); document.getElementById('plain').click()")
      expect(await app.driver.executeScript('return window.__clicks')).toEqual([true, true])
    } finally {
      await app.quit()
    }
  })
})
