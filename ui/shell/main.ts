import { createApp, h } from 'vue'

// Page start-up. Until the application shell exists this mounts an empty root.
createApp({ render: () => h('div') }).mount('#app')
