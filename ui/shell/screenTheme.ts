// The toolkit's styles for the parts only the signed-in screens use, made at
// build time and fetched with the screens' code, not with the sign-in screen.
// They go right after the page's own sheet, before the toolkit's run-time
// styles (an icon's base style among them), where they stood when they
// loaded with the page: rules of equal specificity decide by that order.
import sheet from 'virtual:toolkit-theme-screens.css?inline'

const ID = 'toolkit-theme-screens'

export function applyScreenTheme(doc: Document = document, css: string = sheet): void {
  if (!css || doc.getElementById(ID)) return
  const style = doc.createElement('style')
  style.id = ID
  style.textContent = css
  doc.head.insertBefore(style, doc.head.querySelector('style[data-primevue-style-id]'))
}

applyScreenTheme()
