// The icon font's style sheet names the font in five formats; every web view
// the program runs in reads WOFF2, so only that file is built and embedded.
import type { Plugin } from 'vite'

const FONT_SOURCES = /src:\s*url\([^;]*primeicons\.eot[^;]*;\s*src:[^;]*;/

export function woff2IconFont(): Plugin {
  return {
    name: 'woff2-icon-font',
    enforce: 'pre',
    transform(code, id) {
      if (!/primeicons\/primeicons\.css$/.test(id.split('?')[0])) return null
      if (!FONT_SOURCES.test(code)) this.error('the icon font style sheet no longer has the expected sources')
      return { code: code.replace(FONT_SOURCES, "src: url('./fonts/primeicons.woff2') format('woff2');"), map: null }
    },
  }
}
