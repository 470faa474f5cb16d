import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import { woff2IconFont } from './scripts/iconFont'
import { toolkitTheme } from './scripts/themeSheet'
import { DARK_MODE_SELECTOR, ObrivoPreset } from './ui/shell/preset'

export default defineConfig({
  plugins: [
    vue(),
    // The toolkit's theme, made into a style sheet here rather than in the page at start.
    toolkitTheme({ preset: ObrivoPreset, options: { darkModeSelector: DARK_MODE_SELECTOR }, sourceDirs: ['ui'] }),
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
