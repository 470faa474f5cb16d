import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vitest/config'

// Tests of the team server (build-server/obrivo-server) over HTTP, against a
// private PostgreSQL cluster. scripts/server-layer.mjs starts the cluster and
// one shared server and hands them over in the environment (see env.ts);
// tests that kill, restart or throttle a server start their own on a database
// of their own.
export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    environment: 'node',
    include: ['e2e/server/**/*.test.ts'],
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 60_000,
  },
})
