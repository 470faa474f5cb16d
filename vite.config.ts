import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import { woff2IconFont } from './scripts/iconFont'
import { toolkitTheme } from './scripts/themeSheet'
import { DARK_MODE_SELECTOR, ObrivoPreset } from './ui/shell/preset'

export default defineConfig({
  plugins: [
    vue(),
    // The toolkit's theme, made into style sheets here rather than in the page at start:
    // one with the entry, one with the signed-in screens.
    toolkitTheme({
      preset: ObrivoPreset,
      options: { darkModeSelector: DARK_MODE_SELECTOR },
      sourceDirs: ['ui'],
      entry: 'ui/shell/main.ts',
    }),
    woff2IconFont(),
  ],
  publicDir: 'resources',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
  },
  server: {
    port: 1420,
    strictPort: true,
  },
  preview: {
    host: '127.0.0.1',
  },
})
