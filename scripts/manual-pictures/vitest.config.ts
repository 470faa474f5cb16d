import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vitest/config'

// The manual's pictures (`make manual-pictures`): the built page (dist/) in
// Chromium over the demo data. Not a test layer: it writes resources/*.png.
export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    environment: 'node',
    include: ['scripts/manual-pictures/*.pictures.ts'],
    globalSetup: ['e2e/browser/globalSetup.ts'],
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
})
