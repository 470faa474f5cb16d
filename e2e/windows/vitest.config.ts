import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vitest/config'

// The Windows build (make windows-installer) under wine64 and a virtual
// display: its PE files, the window's shell without the web view, the
// missing-runtime path, and the installer. No WebView2 runtime exists here.
export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    environment: 'node',
    include: ['e2e/windows/**/*.e2e.ts'],
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
})
