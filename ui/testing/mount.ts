// The one mount helper of the component tests: a component with the store
// facility, the toolkit in Brazilian Portuguese, its toast and confirmation
// services, attached to the document (dialogs teleport there), over the real
// data service. Wrappers unmount after each test (see setup.ts).
import { mount, type ComponentMountingOptions } from '@vue/test-utils'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import PrimeVue from 'primevue/config'
import ToastService from 'primevue/toastservice'
import ConfirmationService from 'primevue/confirmationservice'
import { defineComponent, h, type Component } from 'vue'
import ToastArea from '../common/ToastArea.vue'
import ConfirmArea from '../common/ConfirmArea.vue'
import { ptBR } from '../shell/locale'
import { setDataService } from '../../service/shared'
import { ADMIN_PASSWORD, makeService, signInAdmin } from '../../service/testSupport'
import type { DataService } from '../../service/types'
import { vi } from 'vitest'
import { stepActionsKey, type StepActions } from '../projects/stepActions'

export const TEST_ADMIN_PASSWORD = ADMIN_PASSWORD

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

/** Step actions that only record their calls, as `actions.update.mock.calls`. */
export function recordingStepActions() {
  return {
    update: vi.fn(),
    add: vi.fn(),
    remove: vi.fn(),
    reorder: vi.fn(),
    move: vi.fn(),
  } satisfies StepActions
}

/** A step view mounted under recording step actions, as a hosting screen would provide them. */
export function mountStepView<C extends Component>(component: C, options: ComponentMountingOptions<C> = {}) {
  const actions = recordingStepActions()
  const w = mountWithToolkit(component, {
    ...options,
    global: { ...options.global, provide: { [stepActionsKey]: actions } },
  } as ComponentMountingOptions<C>)
  return { w, actions }
}

/** Waits for pending promises and the next render. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) await new Promise((r) => setTimeout(r, 0))
}

/**
 * The real data service over the test's (cleared) local storage, answering
 * without delay, installed as the page's shared instance. Seed data through
 * its own operations.
 */
export function installTestService(): DataService {
  localStorage.clear()
  const { service } = makeService({ storage: localStorage })
  setDataService(service)
  return service
}

/** As installTestService, with the seeded administrator signed in (token stored). */
export async function adminService(): Promise<DataService> {
  const service = installTestService()
  await signInAdmin(service)
  return service
}

/** Signs a new common user in on the service (an administrator must be signed in); its token is stored. */
export async function signInCommonUser(service: DataService, username = 'bia', password = 'senha-da-bia') {
  await service.createUser({ username, password, role: 'user' })
  const { token } = await service.login({ username, password })
  service.saveToken(token)
}

/** Every attribute in the document whose value holds the text, as tag[name]. */
export function attributesHolding(text: string): string[] {
  const found: string[] = []
  for (const el of Array.from(document.querySelectorAll('*'))) {
    for (const a of Array.from(el.attributes))
      if (a.value.includes(text)) found.push(`${el.tagName.toLowerCase()}[${a.name}]`)
  }
  return found
}

/**
 * A screen mounted beside the shell's toast area and confirmation dialog, as
 * the app shows it, so its toasts and delete questions can be read and answered.
 */
export function mountScreen<C extends Component>(screen: C, pinia: Pinia = freshPinia()) {
  const Host = defineComponent({ render: () => [h(screen), h(ToastArea), h(ConfirmArea)] })
  return mountWithToolkit(Host, {}, pinia)
}

/** The texts of the toasts shown, summary and detail run together. */
export const toastTexts = () => [...document.querySelectorAll('.p-toast-message')].map((t) => t.textContent?.trim())

/** A button of the open confirmation dialog, by its label ("Excluir", "Cancelar"). */
export const confirmButton = (label: string) =>
  [...document.querySelectorAll<HTMLButtonElement>('.p-confirmdialog button')].find(
    (b) => b.textContent?.trim() === label,
  )
