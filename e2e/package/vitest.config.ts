import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vitest/config'

// The Debian package (make package): validators, contents, and the installed
// program under a virtual display. Installing needs root, as in CI.
export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    environment: 'node',
    include: ['e2e/package/**/*.e2e.ts'],
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 600_000,
  },
})
