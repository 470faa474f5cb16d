import { fileURLToPath } from 'node:url'
import type { TestProject } from 'vitest/node'
import { startPreview } from './server'

declare module 'vitest' {
  export interface ProvidedContext {
    baseUrl: string
  }
}

export default async function setup(project: TestProject) {
  const root = fileURLToPath(new URL('../..', import.meta.url))
  const server = await startPreview(root)
  project.provide('baseUrl', server.url)
  return () => server.stop()
}
