import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest'
import type { Page } from 'playwright-core'
import { openSession, type Session } from './browser'
import { activeEntry } from './pageActions'
import { ADMIN, loadProject, projectDoc } from './projectFixture'
import { contrastRatio, resolveColor } from '../../ui/shell/themeContrast'

// The keyboard focus on the selected side-bar entry, in both themes: some
// line of the focus indicator stands out 3:1 against the entry's fill, as
// the ring around any other entry does against the side bar.

const baseUrl = inject('baseUrl')
let s: Session
let page: Page

beforeAll(async () => {
  s = await openSession({ width: 1280, height: 800 })
  page = s.page
  await loadProject(page, baseUrl, await projectDoc([{ title: 'Projeto' }]), ADMIN)
})
afterAll(async () => {
  await s?.close()
})

const colour = (text: string) => resolveColor(text, new Map())

describe.each(['light', 'dark'])('the focus on the selected side-bar entry, %s theme', (theme) => {
  it('has a line at 3:1 or more against the fill', async () => {
    await page.evaluate((dark) => document.documentElement.classList.toggle('dark', dark), theme === 'dark')
    // A key pressed first: the focus that follows shows as keyboard focus.
    await page.keyboard.press('Shift')
    await activeEntry(page).focus()
    const look = await activeEntry(page).evaluate((el) => {
      const style = getComputedStyle(el)
      return {
        visible: el.matches(':focus-visible'),
        fill: style.backgroundColor,
        lines: [
          ...(style.outlineStyle === 'none' ? [] : [style.outlineColor]),
          ...(style.boxShadow.match(/rgba?\([^)]*\)/g) ?? []),
        ],
      }
    })
    expect(look.visible).toBe(true)
    const best = Math.max(0, ...look.lines.map((line) => contrastRatio(colour(line), colour(look.fill))))
    expect(best).toBeGreaterThanOrEqual(3)
  })
})
