import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vitest/config'

// The team server's benchmark (bench/server/run): figures only, no assertions.
export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    environment: 'node',
    include: ['bench/server/*.measure.ts'],
    testTimeout: 900_000,
    hookTimeout: 600_000,
    disableConsoleIntercept: true,
  },
})
