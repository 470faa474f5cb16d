/// <reference types="vite/client" />

declare module '*.vue' {
  import type { DefineComponent } from 'vue'
  const component: DefineComponent<object, object, unknown>
  export default component
}

interface ObrivoBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>
  adminPassword?: string
}

interface Window {
  __OBRIVO__?: ObrivoBridge
}
