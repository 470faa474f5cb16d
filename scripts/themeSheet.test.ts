// @vitest-environment node
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, relative } from 'node:path'
import { fileURLToPath } from 'node:url'
import { afterAll, describe, expect, it } from 'vitest'
import { entryFiles, sourceFiles, styleModulesByPath, usedStyleModules } from './themeSheet'

const root = fileURLToPath(new URL('..', import.meta.url))

describe('entryFiles', () => {
  const dir = mkdtempSync(join(tmpdir(), 'obrivo-entry-'))
  afterAll(() => rmSync(dir, { recursive: true, force: true }))
  const files: Record<string, string> = {
    'main.ts': [
      'import { a,',
      "  b } from './multiLine'",
      "import './sideEffect.css'",
      "import type { T } from './typeOnly'",
      "export * from './reexported'",
      "import View from './View.vue'",
      "import { ref } from 'vue'",
      "const later = () => import('./Lazy.vue')",
      "// import Commented from './commentedOut'",
    ].join('\n'),
    'multiLine.ts': "import { x } from './dir'",
    'dir/index.ts': '',
    'typeOnly.ts': '',
    'reexported.ts': '',
    'View.vue': '<script setup lang="ts">\nimport Inner from \'./Inner.vue\'\n</script>',
    'Inner.vue': '',
    'Lazy.vue': '<script setup lang="ts">\nimport Behind from \'./Behind.vue\'\n</script>',
    'Behind.vue': '',
    'commentedOut.ts': '',
  }
  for (const [name, text] of Object.entries(files)) {
    mkdirSync(join(dir, name, '..'), { recursive: true })
    writeFileSync(join(dir, name), text)
  }
  const reached = entryFiles(dir, 'main.ts').map((f) => relative(dir, f))

  it.each([
    ['the entry itself', 'main.ts', true],
    ['an import over several lines', 'multiLine.ts', true],
    ['a folder through its index', 'dir/index.ts', true],
    ['a type-only import (harmless: styles only move to the first sheet)', 'typeOnly.ts', true],
    ['a re-export', 'reexported.ts', true],
    ['a component and what it imports', 'Inner.vue', true],
    ['a module behind import()', 'Lazy.vue', false],
    ['what only that module imports', 'Behind.vue', false],
    ['an import in a comment', 'commentedOut.ts', false],
  ])('%s', (_, file, expected) => {
    expect(reached.includes(file)).toBe(expected)
  })
})

describe('styleModulesByPath on the page', () => {
  const { entry, screens } = styleModulesByPath(root, ['ui'], 'ui/shell/main.ts')
  // The whole page's sheet: every part any page module uses, in one order.
  const whole = usedStyleModules(root, sourceFiles(join(root, 'ui')))

  it.each([
    ['primevue/button/style', 'entry'],
    ['primevue/inputtext/style', 'entry'],
    ['primevue/selectbutton/style', 'entry'],
    ['primevue/toast/style', 'entry'],
    ['primevue/dialog/style', 'entry'],
    ['primevue/datatable/style', 'screens'],
    ['primevue/datepicker/style', 'screens'],
  ])('%s goes with the %s', (part, sheet) => {
    expect({ entry, screens }[sheet as 'entry' | 'screens']).toContain(part)
  })

  it('leaves with the entry no part only the screens use', () => {
    expect(entry).not.toContain('primevue/datatable/style')
    expect(entry).not.toContain('primevue/datepicker/style')
  })

  it('gives every part, loaded entry sheet first, the place it has in the whole sheet', () => {
    // The later copy of a part is the one that decides.
    const both = [...entry, ...screens]
    const lastPlaces = both.filter((s, i) => both.lastIndexOf(s) === i)
    expect(lastPlaces).toEqual(whole)
  })
})
