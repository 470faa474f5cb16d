// Runs every test layer in order and ends with one line "N passed, N failed".
// Each layer reports its own counts; a layer that fails without counts counts
// as one failure, and so does a layer whose configuration or build is missing
// or that ran no test: a run that skipped a layer never ends green.
import { spawnSync } from 'node:child_process'
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync } from 'node:fs'
import { serverLayer } from './server-layer.mjs'

const reports = 'build/reports'
// What failed, by name, repeated at the end where a log's tail shows it.
const failures = []
mkdirSync(reports, { recursive: true })

function run(cmd, args, env = {}) {
  const r = spawnSync(cmd, args, { stdio: 'inherit', env: { ...process.env, ...env } })
  return r.status === 0
}

/** A CTest run in `dir`, counted from its JUnit report. */
function ctest(dir, out, env = {}) {
  rmSync(out, { force: true })
  const ok = run('ctest', ['--test-dir', dir, '--output-on-failure', '--output-junit', `${process.cwd()}/${out}`], env)
  if (!existsSync(out)) return { passed: 0, failed: 1 }
  const xml = readFileSync(out, 'utf8')
  const tests = Number(/<testsuite[^>]*\btests="(\d+)"/.exec(xml)?.[1] ?? 0)
  const failures = Number(/<testsuite[^>]*\bfailures="(\d+)"/.exec(xml)?.[1] ?? 0)
  const failed = failures + (ok || failures ? 0 : 1)
  return { passed: tests - failures, failed }
}

function vitestLayer(name, config) {
  return {
    name,
    needs: () => [config],
    run() {
      const out = `${reports}/${name}.json`
      rmSync(out, { force: true })
      const ok = run('npx', [
        'vitest',
        'run',
        '--config',
        config,
        '--reporter=default',
        '--reporter=json',
        `--outputFile=${out}`,
      ])
      if (!existsSync(out)) return { passed: 0, failed: 1 }
      const j = JSON.parse(readFileSync(out, 'utf8'))
      for (const file of j.testResults ?? []) {
        for (const t of file.assertionResults ?? []) {
          if (t.status !== 'failed') continue
          const why = String(t.failureMessages?.[0] ?? '')
            .split('\n')[0]
            .slice(0, 300)
          failures.push(`${name}: ${file.name.replace(`${process.cwd()}/`, '')} > ${t.fullName}: ${why}`)
        }
        if (file.status === 'failed' && !(file.assertionResults ?? []).some((t) => t.status === 'failed'))
          failures.push(
            `${name}: ${file.name.replace(`${process.cwd()}/`, '')}: ${String(file.message ?? '').slice(0, 300)}`,
          )
      }
      const failed = j.numFailedTests + (ok || j.numFailedTests ? 0 : 1)
      return { passed: j.numPassedTests, failed }
    },
  }
}

// clang-tidy reads the Windows build's compile commands as the MinGW-w64
// target, but its driver does not find the C++ library of the cross compiler
// (GCC's version folder is "12-posix"): the compiler names its own folders.
function mingwTidyArgs() {
  const commands = JSON.parse(readFileSync('build-windows/compile_commands.json', 'utf8'))
  const compiler = (commands[0].command ?? commands[0].arguments.join(' ')).split(' ')[0]
  const probe = spawnSync(compiler, ['-E', '-x', 'c++', '-', '-v'], { input: '', encoding: 'utf8' })
  const cxx = probe.stderr
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line.includes('/include/c++'))
  return ['-extra-arg=--target=x86_64-w64-mingw32', ...cxx.map((dir) => `-extra-arg=-isystem${dir}`)]
}

const layers = [
  {
    name: 'typecheck',
    needs: () => ['tsconfig.json', 'tsconfig.page.json'],
    // Tests and tooling with Node types; the page alone without them.
    run() {
      const results = ['tsconfig.json', 'tsconfig.page.json'].map((config) =>
        run('npx', ['vue-tsc', '--noEmit', '-p', config]),
      )
      const passed = results.filter(Boolean).length
      return { passed, failed: results.length - passed }
    },
  },
  {
    name: 'lint',
    needs: () => [
      'eslint.config.js',
      '.clang-format',
      '.clang-tidy',
      'build/compile_commands.json',
      'build-windows/compile_commands.json',
    ],
    // ESLint and Prettier over the page, its tests and tools; clang-format and
    // clang-tidy (.clang-tidy) over the host, the latter over the files the
    // Linux build compiles and those the Windows build compiles.
    run() {
      const host = readdirSync('host', { recursive: true })
        .filter((f) => /\.(cpp|hpp)$/.test(f))
        .map((f) => `host/${f}`)
      const results = [
        run('npx', ['eslint', '--max-warnings', '0', '.']),
        run('npx', ['prettier', '--check', '--log-level', 'warn', '.']),
        run('clang-format', ['--dry-run', '--Werror', ...host]),
        run('run-clang-tidy', [
          '-p',
          'build',
          '-quiet',
          // The build's GCC-only warning options.
          '-extra-arg=-Wno-unknown-warning-option',
          `^${process.cwd()}/host/`,
        ]),
        run('run-clang-tidy', [
          '-p',
          'build-windows',
          '-quiet',
          '-extra-arg=-Wno-unknown-warning-option',
          ...mingwTidyArgs(),
          // The core is linted above; here what only Windows compiles.
          `^${process.cwd()}/host/src/(win/|instance_lock_windows|main)`,
        ]),
      ]
      const passed = results.filter(Boolean).length
      return { passed, failed: results.length - passed }
    },
  },
  vitestLayer('unit', 'vitest.config.ts'),
  {
    ...vitestLayer('browser', 'e2e/browser/vitest.config.ts'),
    needs: () => ['e2e/browser/vitest.config.ts', 'dist/index.html'],
  },
  {
    name: 'host-unit',
    needs: () => ['build/CTestTestfile.cmake'],
    run: () => ctest('build', `${reports}/ctest.xml`),
  },
  { ...vitestLayer('host', 'e2e/host/vitest.config.ts'), needs: () => ['e2e/host/vitest.config.ts', 'build/obrivo'] },
  {
    ...vitestLayer('package', 'e2e/package/vitest.config.ts'),
    needs: () => [
      'e2e/package/vitest.config.ts',
      `build/${readdirSync('build').find((f) => /^obrivo_.*_amd64\.deb$/.test(f)) ?? 'obrivo_<version>_amd64.deb'}`,
    ],
  },
  {
    // The Windows build (make windows-installer): the core's GoogleTest suite
    // under wine64, then the program, its PE files and its installer.
    name: 'windows',
    needs: () => ['e2e/windows/vitest.config.ts', 'build-windows/obrivo_tests.exe', 'build-windows/obrivo.exe'],
    run() {
      // Relative: wine reads an absolute Linux path as one on the current drive.
      const out = `${reports}/windows-core.xml`
      rmSync(out, { force: true })
      const ok = run('build-windows/wine-run', [
        'build-windows/obrivo_tests.exe',
        '--gtest_brief=1',
        `--gtest_output=xml:${out}`,
      ])
      let core = { passed: 0, failed: 1 }
      if (existsSync(out)) {
        const xml = readFileSync(out, 'utf8')
        const tests = Number(/<testsuites[^>]*\btests="(\d+)"/.exec(xml)?.[1] ?? 0)
        const failures = Number(/<testsuites[^>]*\bfailures="(\d+)"/.exec(xml)?.[1] ?? 0)
        core = { passed: tests - failures, failed: failures + (ok || failures ? 0 : 1) }
      }
      const rest = vitestLayer('windows', 'e2e/windows/vitest.config.ts').run()
      return { passed: core.passed + rest.passed, failed: core.failed + rest.failed }
    },
  },
  // The team server over a private PostgreSQL cluster (scripts/server-layer.mjs).
  serverLayer({ ctest, vitest: (name, config) => vitestLayer(name, config).run(), reports }),
]

// TEST_LAYERS=server,unit runs only the layers named.
const only = process.env.TEST_LAYERS?.split(',').filter(Boolean)
let passed = 0
let failed = 0
for (const layer of layers.filter((l) => !only || only.includes(l.name))) {
  console.log(`\n== ${layer.name}`)
  const missing = layer.needs().filter((path) => !existsSync(path))
  for (const path of missing) console.log(`== ${layer.name}: ${path} is missing`)
  const r = missing.length ? { passed: 0, failed: 1 } : await layer.run()
  if (r.passed + r.failed === 0) {
    console.log(`== ${layer.name}: ran no test`)
    r.failed = 1
  }
  console.log(`== ${layer.name}: ${r.passed} passed, ${r.failed} failed`)
  if (r.failed && !failures.some((f) => f.startsWith(`${layer.name}:`)))
    failures.push(`${layer.name}: ${r.failed} failed (its output above says which)`)
  passed += r.passed
  failed += r.failed
}
if (failures.length) console.log(`\nFailed:\n${failures.map((f) => `  ${f}`).join('\n')}`)
console.log(`\n${passed} passed, ${failed} failed`)
process.exit(failed ? 1 : 0)
