import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vitest/config'

// Browser end-to-end tests: the built page (dist/) served by `vite preview`
// and driven in headless Chromium. The page is built before this layer runs.
export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    environment: 'node',
    include: ['e2e/browser/**/*.e2e.ts'],
    globalSetup: ['e2e/browser/globalSetup.ts'],
    fileParallelism: false,
    testTimeout: 90_000,
    hookTimeout: 60_000,
  },
})
