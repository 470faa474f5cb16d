/// <reference types="vite/client" />

declare module '*.vue' {
  import type { DefineComponent } from 'vue'
  const component: DefineComponent<object, object, unknown>
  export default component
}

interface ObrivoBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>
  adminPassword?: string
  /** Set by the host when its last close ended before the page's changes were known to be stored. */
  lastCloseUnconfirmed?: boolean
}

interface Window {
  __OBRIVO__?: ObrivoBridge
}

// The toolkit's record of the style sheets it has put into the page (it ships no types for it).
declare module '@primevue/core/base' {
  const Base: { clearLoadedStyleNames(): void }
  export default Base
}
