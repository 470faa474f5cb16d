// One linter for the page, its tests and tools: ESLint's recommended rules,
// typescript-eslint's and eslint-plugin-vue's; formatting is Prettier's alone.
import js from '@eslint/js'
import prettier from 'eslint-config-prettier/flat'
import { defineConfig, globalIgnores } from 'eslint/config'
import vue from 'eslint-plugin-vue'
import globals from 'globals'
import tseslint from 'typescript-eslint'

export default defineConfig([
  globalIgnores(['dist/', 'build/', 'build-*/', 'host/', 'resources/', 'node_modules/']),
  js.configs.recommended,
  tseslint.configs.recommended,
  vue.configs['flat/recommended'],
  {
    files: ['**/*.vue'],
    languageOptions: { parserOptions: { parser: tseslint.parser } },
  },
  {
    // TypeScript checks names itself, with the page's and Node's types.
    files: ['**/*.ts', '**/*.vue'],
    rules: { 'no-undef': 'off' },
  },
  {
    rules: {
      // A leading underscore marks a value left out on purpose.
      '@typescript-eslint/no-unused-vars': [
        'error',
        {
          argsIgnorePattern: '^_',
          varsIgnorePattern: '^_',
          destructuredArrayIgnorePattern: '^_',
          ignoreRestSiblings: true,
        },
      ],
      // The shell's components keep the one-word names of the design (App, Sidebar).
      'vue/multi-word-component-names': 'off',
      // An empty catch says the failure changes nothing there.
      'no-empty': ['error', { allowEmptyCatch: true }],
    },
  },
  {
    // Tests hand over ill-typed values on purpose, to see them refused.
    files: [
      '**/*.test.ts',
      'service/testSupport.ts',
      'service/modelPlan.ts',
      'service/modelRun.ts',
      'e2e/server/**',
      'state/testService.ts',
      'ui/testing/**',
      'bench/**',
    ],
    rules: { '@typescript-eslint/no-explicit-any': 'off' },
  },
  {
    // Screens reach the data service's types and its public entry only; the
    // stores are the one way to its operations.
    files: ['ui/**/*.ts', 'ui/**/*.vue'],
    ignores: ['ui/**/*.test.ts', 'ui/testing/**'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              regex: '(^|/)service/(?!types$|index$)[^/]+$',
              message: 'Import the data service through its entry (service) or its types.',
            },
          ],
        },
      ],
    },
  },
  {
    // Tests of screens may also seed through the service's test support.
    files: ['ui/**/*.test.ts', 'ui/testing/**'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              regex: '(^|/)service/(?!types$|index$|shared$|testSupport$)[^/]+$',
              message: 'Import the data service through its entry, its types or its test support.',
            },
          ],
        },
      ],
    },
  },
  {
    // The stores never depend on the screens.
    files: ['state/**/*.ts'],
    rules: {
      'no-restricted-imports': [
        'error',
        { patterns: [{ regex: '^(\\.\\./)+ui(/|$)', message: 'The stores must not import the screens.' }] },
      ],
    },
  },
  {
    files: ['**/*.js', '**/*.mjs'],
    languageOptions: { globals: globals.node },
  },
  prettier,
])
