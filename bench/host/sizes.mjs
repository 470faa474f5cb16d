// Sizes: the stripped executable, each embedded resource raw and compressed,
// and the page's script and style sheets in Brotli, split into what the login
// screen loads (the entry and what it imports at once) and the rest.
import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { brotliCompressSync, constants } from 'node:zlib'

const brotli = (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length

function resourceSizes(root) {
  const source = readFileSync(join(root, 'build/generated/resource_data.cpp'), 'utf8')
  const rows = []
  for (const m of source.matchAll(/\{std::string_view\("((?:[^"\\]|\\.)*)", \d+\), r\d+, (\d+), (\d+)\}/g))
    rows.push({ path: m[1], compressed: Number(m[2]), raw: Number(m[3]) })
  return rows
}

function strippedSize(exe) {
  const dir = mkdtempSync(join(tmpdir(), 'obrivo-strip-'))
  try {
    execFileSync('strip', ['-o', join(dir, 'obrivo'), exe])
    return statSync(join(dir, 'obrivo')).size
  } finally {
    rmSync(dir, { recursive: true, force: true })
  }
}

/** The files index.html loads at once, and every file of the page's code. */
export function pageCode(dist) {
  const html = readFileSync(join(dist, 'index.html'), 'utf8')
  const login = new Set()
  for (const m of html.matchAll(/(?:src|href)="\/(assets\/[^"]+\.(?:js|css|woff2))"/g)) login.add(m[1])
  // The entry's static imports load with it.
  for (const file of [...login]) {
    if (!file.endsWith('.js')) continue
    const text = readFileSync(join(dist, file), 'utf8')
    for (const m of text.matchAll(/^import[^'"]*["']\.\/([^'"]+\.js)["']/gm)) login.add(`assets/${m[1]}`)
  }
  const all = readdirSync(join(dist, 'assets')).filter((f) => /\.(js|css)$/.test(f)).map((f) => `assets/${f}`)
  const size = (files) => files.reduce((s, f) => s + brotli(readFileSync(join(dist, f))), 0)
  return { login: [...login].filter((f) => /\.(js|css)$/.test(f)), all, loginBrotli: size([...login].filter((f) => /\.(js|css)$/.test(f))), allBrotli: size(all) }
}

export function printSizes(root) {
  const code = pageCode(join(root, 'dist'))
  console.log(`page code (Brotli): login path ${code.loginBrotli} bytes (${code.login.join(', ')}); all ${code.allBrotli} bytes in ${code.all.length} files`)
  const size = strippedSize(join(root, 'build/obrivo'))
  console.log(`executable ${(size / 1e6).toFixed(2)} MB stripped (${size} bytes; target <= 2 MB)`)
  console.log('resources  raw bytes -> Brotli bytes')
  let raw = 0
  let packed = 0
  for (const r of resourceSizes(root)) {
    raw += r.raw
    packed += r.compressed
    console.log(`  ${r.path.padEnd(40)} ${String(r.raw).padStart(9)} -> ${String(r.compressed).padStart(8)}`)
  }
  console.log(`  ${'total'.padEnd(40)} ${String(raw).padStart(9)} -> ${String(packed).padStart(8)}`)
}
