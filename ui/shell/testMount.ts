// Test fixture: mounts a component with the toolkit, its services and a
// fresh store facility, attached to the document (dialogs teleport there).
import { mount, type ComponentMountingOptions } from '@vue/test-utils'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import PrimeVue from 'primevue/config'
import ToastService from 'primevue/toastservice'
import ConfirmationService from 'primevue/confirmationservice'
import type { Component } from 'vue'
import { ptBR } from './locale'
import { createDataService } from '../../service/index'
import { setDataService } from '../../service/shared'
import type { DataService } from '../../service/types'

export function freshPinia(): Pinia {
  const pinia = createPinia()
  setActivePinia(pinia)
  return pinia
}

export function mountWithToolkit<C extends Component>(
  component: C,
  options: ComponentMountingOptions<C> = {},
  pinia: Pinia = freshPinia(),
) {
  return mount(component, {
    attachTo: document.body,
    ...options,
    global: {
      plugins: [pinia, [PrimeVue, { theme: 'none', locale: ptBR }], ToastService, ConfirmationService],
      ...options.global,
    },
  } as ComponentMountingOptions<C>)
}

/** Waits for pending promises and the next render. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) await new Promise((r) => setTimeout(r, 0))
}

/** The real data service over the test's local storage, without delay, as the page's shared instance. */
export function installTestService(): DataService {
  const service = createDataService({
    storage: localStorage,
    adminPassword: TEST_ADMIN_PASSWORD,
    latencyMs: 0,
    hashIterations: 1000,
  })
  setDataService(service)
  return service
}

export const TEST_ADMIN_PASSWORD = 'kiwiq'

/** Every attribute in the document whose value holds the text, as tag[name]. */
export function attributesHolding(text: string): string[] {
  const found: string[] = []
  for (const el of Array.from(document.querySelectorAll('*'))) {
    for (const a of Array.from(el.attributes)) if (a.value.includes(text)) found.push(`${el.tagName.toLowerCase()}[${a.name}]`)
  }
  return found
}
