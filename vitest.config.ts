import { defineConfig } from 'vitest/config'
import vue from '@vitejs/plugin-vue'

// Unit and component tests: pure modules, the data service, stores, components.
export default defineConfig({
  plugins: [vue()],
  test: {
    environment: 'happy-dom',
    include: ['service/**/*.test.ts', 'state/**/*.test.ts', 'ui/**/*.test.ts'],
    setupFiles: ['ui/testing/setup.ts'],
  },
})
