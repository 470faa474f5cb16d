import { describe, expect, it } from 'vitest'
import { applyScreenTheme } from './screenTheme'

/** A head from markup; its links stand for the page's sheets (rel alternate: nothing is fetched). */
function headOf(markup: string): Document {
  const doc = document.implementation.createHTMLDocument('')
  doc.head.innerHTML = markup
  return doc
}
/** The head's sheets in order: a link by its file, a style by its id or toolkit name. */
const order = (doc: Document) =>
  [...doc.head.children].map((e) => e.getAttribute('href') || e.id || e.getAttribute('data-primevue-style-id'))

describe('applyScreenTheme', () => {
  it.each([
    [
      'before the toolkit’s run-time styles, after the page sheet',
      '<link rel="alternate" href="page.css"><style data-primevue-style-id="base"></style><style data-primevue-style-id="baseicon"></style><link rel="alternate" href="screen.css">',
      ['page.css', 'toolkit-theme-screens', 'base', 'baseicon', 'screen.css'],
    ],
    [
      'at the end when the toolkit has added none',
      '<link rel="alternate" href="page.css">',
      ['page.css', 'toolkit-theme-screens'],
    ],
  ])('goes %s', (_, markup, expected) => {
    const doc = headOf(markup)
    applyScreenTheme(doc, '.x{color:red}')
    expect(order(doc)).toEqual(expected)
  })

  it('is put in once, however many screens ask', () => {
    const doc = headOf('<link rel="alternate" href="page.css">')
    applyScreenTheme(doc, '.x{color:red}')
    applyScreenTheme(doc, '.x{color:red}')
    expect(doc.querySelectorAll('#toolkit-theme-screens')).toHaveLength(1)
  })
})
