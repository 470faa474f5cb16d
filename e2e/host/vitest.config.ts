import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vitest/config'

// Tests of the real executable (build/obrivo) driven by WebKitWebDriver under
// a virtual display. The page and the host are built before this layer runs.
export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    environment: 'node',
    include: ['e2e/host/**/*.e2e.ts'],
    fileParallelism: false,
    testTimeout: 90_000,
    hookTimeout: 60_000,
  },
})
