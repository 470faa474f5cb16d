import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vitest/config'

// Screenshots of the page for a look by eye: `npm run build` first, then
//   npx vitest run --config scripts/screenshots/vitest.config.ts
// Pictures go to build/screenshots/; with OBRIVO_MANUAL_SHOTS=1 the sign-in
// screen is also written as the manual's first picture.
export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    environment: 'node',
    include: ['scripts/screenshots/*.shots.ts'],
    globalSetup: ['e2e/browser/globalSetup.ts'],
    fileParallelism: false,
    testTimeout: 180_000,
    hookTimeout: 60_000,
  },
})
