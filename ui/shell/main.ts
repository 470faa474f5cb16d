import { createApp } from 'vue'
import { createPinia } from 'pinia'
import PrimeVue from 'primevue/config'
import ToastService from 'primevue/toastservice'
import ConfirmationService from 'primevue/confirmationservice'
import 'primeicons/primeicons.css'
import './styles.css'
import App from './App.vue'
// The toolkit's theme (light and dark tokens, component styles), made at build
// time; after the page's own rules, where the toolkit's run-time styles went.
import 'virtual:toolkit-theme.css'
import { applyTheme, initialTheme } from '../../state/theme'
import { whenChangesStored } from '../../state/changesStored'
import { answerCloseRequests } from './hostClose'
import { ptBR } from './locale'
import { profileIfAsked } from './profiling'
import { keepToolkitStyleRecord } from './toolkitStyles'

// Page start-up. The theme goes on first, so the first frame has it.
applyTheme(initialTheme())
keepToolkitStyleRecord()

const app = createApp(App)
profileIfAsked(app)
app.use(createPinia())
app.use(PrimeVue, { theme: 'none', locale: ptBR })
app.use(ToastService)
app.use(ConfirmationService)
app.mount('#app')

// As the window closes, the host waits for every change already on screen to be stored.
answerCloseRequests(document, whenChangesStored)
