import { createApp } from 'vue'
import { createPinia } from 'pinia'
import PrimeVue from 'primevue/config'
import ToastService from 'primevue/toastservice'
import ConfirmationService from 'primevue/confirmationservice'
import 'primeicons/primeicons.css'
import './styles.css'
import App from './App.vue'
import { applyTheme, initialTheme } from './theme'
import { DARK_MODE_SELECTOR, ObrivoPreset } from './preset'
import { ptBR } from './locale'

// Page start-up. The theme goes on first, so the first frame has it.
applyTheme(initialTheme())

const app = createApp(App)
app.use(createPinia())
app.use(PrimeVue, {
  theme: { preset: ObrivoPreset, options: { darkModeSelector: DARK_MODE_SELECTOR } },
  locale: ptBR,
})
app.use(ToastService)
app.use(ConfirmationService)
app.mount('#app')
