import { defineConfig } from 'vitest/config'

// Benchmarks: tests that print figures and assert no time.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['bench/**/*.bench.ts'],
    testTimeout: 600_000,
    disableConsoleIntercept: true,
  },
})
