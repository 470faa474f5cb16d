import { defineConfig, mergeConfig } from 'vitest/config'
import viteConfig from './vite.config'

// Unit and component tests: pure modules, the data service, stores, components.
// The plugins and the rest of the page's build setup come from vite.config.ts.
export default mergeConfig(
  viteConfig,
  defineConfig({
    test: {
      environment: 'happy-dom',
      include: ['service/**/*.test.ts', 'state/**/*.test.ts', 'ui/**/*.test.ts', 'scripts/**/*.test.ts'],
      setupFiles: ['ui/testing/setup.ts'],
    },
  }),
)
