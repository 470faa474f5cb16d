// Host benchmark: start-up time and memory of build/obrivo beside Debian's
// Chromium showing the same dist/ in an app window under the same Xvfb, the
// stripped executable's size and each resource's raw and compressed size.
// Prints figures only.
import { spawn, execFileSync } from 'node:child_process'
import { createServer } from 'node:http'
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { extname, join, normalize, resolve } from 'node:path'
import { chromium } from 'playwright-core'

const root = resolve(import.meta.dirname, '../..')
const exe = join(root, 'build/obrivo')
const dist = join(root, 'dist')
const runs = Number(process.env.BENCH_RUNS ?? 5)
const settleMs = 2000
const sleep = (ms) => new Promise((r) => setTimeout(r, ms))
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b)
  const m = s.length >> 1
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2
}

async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  })
  let out = ''
  xvfb.stdio[3].on('data', (c) => (out += c))
  while (!out.includes('\n')) await sleep(50)
  return { display: `:${out.trim()}`, stop: () => xvfb.kill() }
}

// The pid and all its descendants.
function processTree(pid) {
  const children = new Map()
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8')
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1])
      if (!children.has(ppid)) children.set(ppid, [])
      children.get(ppid).push(Number(name))
    } catch {}
  }
  const tree = [pid]
  for (let i = 0; i < tree.length; i++) tree.push(...(children.get(tree[i]) ?? []))
  return tree
}

function pssKiB(pid) {
  let total = 0
  for (const p of processTree(pid)) {
    try {
      const m = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${p}/smaps_rollup`, 'utf8'))
      if (m) total += Number(m[1])
    } catch {}
  }
  return total
}

async function stopTree(child) {
  const tree = processTree(child.pid)
  const exited = new Promise((r) => child.once('exit', r))
  child.kill('SIGTERM')
  await Promise.race([exited, sleep(5000)])
  for (const p of tree) {
    try {
      process.kill(p, 'SIGKILL')
    } catch {}
  }
}

async function runHost(display, profile) {
  const start = Date.now()
  const child = spawn(exe, [], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: {
      ...process.env,
      DISPLAY: display,
      G_MESSAGES_DEBUG: 'obrivo',
      XDG_DATA_HOME: join(profile, 'data'),
      XDG_CACHE_HOME: join(profile, 'cache'),
    },
  })
  const loaded = await new Promise((done, fail) => {
    let text = ''
    const look = (chunk) => {
      text += chunk
      if (text.includes('load finished')) done(Date.now())
    }
    child.stdout.on('data', look)
    child.stderr.on('data', look)
    child.once('exit', () => fail(new Error(`obrivo exited before loading:\n${text}`)))
  })
  await sleep(settleMs)
  const pss = pssKiB(child.pid)
  await stopTree(child)
  return { ms: loaded - start, pss }
}

function serveDist() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
    '.png': 'image/png', '.woff2': 'font/woff2', '.woff': 'font/woff', '.ttf': 'font/ttf', '.eot': 'application/vnd.ms-fontobject', '.md': 'text/markdown' }
  const server = createServer((req, res) => {
    let path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname))
    if (path.endsWith('/')) path += 'index.html'
    const file = join(dist, path)
    try {
      if (!file.startsWith(dist) || !statSync(file).isFile()) throw new Error()
      res.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' })
      res.end(readFileSync(file))
    } catch {
      res.writeHead(200, { 'content-type': 'text/html' })
      res.end(readFileSync(join(dist, 'index.html')))
    }
  })
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r(server)))
}

async function runChromium(display, profile, url, debugPort) {
  const start = Date.now()
  const child = spawn('/usr/bin/chromium', [
    `--app=${url}`, `--user-data-dir=${profile}`, `--remote-debugging-port=${debugPort}`, '--window-size=1280,800',
    '--no-sandbox', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--password-store=basic',
  ], { stdio: 'ignore', env: { ...process.env, DISPLAY: display } })
  let browser
  for (let i = 0; !browser && i < 200; i++) {
    try {
      browser = await chromium.connectOverCDP(`http://127.0.0.1:${debugPort}`)
    } catch {
      await sleep(50)
    }
  }
  if (!browser) throw new Error('chromium did not start')
  let page
  while (!page) {
    page = browser.contexts().flatMap((c) => c.pages()).find((p) => p.url().startsWith(url))
    if (!page) await sleep(20)
  }
  // The page's own record of its load event, on the same clock as `start`.
  const loadAt = await page.evaluate(async () => {
    for (;;) {
      const nav = performance.getEntriesByType('navigation')[0]
      if (nav && nav.loadEventStart > 0) return performance.timeOrigin + nav.loadEventStart
      await new Promise((r) => setTimeout(r, 10))
    }
  })
  await sleep(settleMs)
  const pss = pssKiB(child.pid)
  await browser.close().catch(() => {})
  await stopTree(child)
  return { ms: loadAt - start, pss }
}

function resourceSizes() {
  const source = readFileSync(join(root, 'build/generated/resource_data.cpp'), 'utf8')
  const rows = []
  for (const m of source.matchAll(/\{std::string_view\("((?:[^"\\]|\\.)*)", \d+\), r\d+, (\d+), (\d+)\}/g))
    rows.push({ path: m[1], compressed: Number(m[2]), raw: Number(m[3]) })
  return rows
}

function strippedSize() {
  const dir = mkdtempSync(join(tmpdir(), 'obrivo-strip-'))
  try {
    execFileSync('strip', ['-o', join(dir, 'obrivo'), exe])
    return statSync(join(dir, 'obrivo')).size
  } finally {
    rmSync(dir, { recursive: true, force: true })
  }
}

async function measure(label, once) {
  await once() // warm-up, not counted
  const results = []
  for (let i = 0; i < runs; i++) results.push(await once())
  const ms = median(results.map((r) => r.ms))
  const pss = median(results.map((r) => r.pss))
  console.log(`${label.padEnd(10)} load ${ms.toFixed(0).padStart(6)} ms   PSS ${(pss / 1024).toFixed(1).padStart(7)} MiB   (median of ${runs})`)
  return { ms, pss }
}

const xvfb = await startXvfb()
const hostProfile = mkdtempSync(join(tmpdir(), 'obrivo-bench-host-'))
const chromeProfile = mkdtempSync(join(tmpdir(), 'obrivo-bench-chromium-'))
const server = await serveDist()
try {
  console.log('host benchmark: exec to the page\'s load event, PSS of the process tree once loaded')
  const host = await measure('obrivo', () => runHost(xvfb.display, hostProfile))
  const url = `http://127.0.0.1:${server.address().port}/`
  const chrome = await measure('chromium', () => runChromium(xvfb.display, chromeProfile, url, 9300 + Math.floor(Math.random() * 500)))
  console.log(`ratio      time ${(host.ms / chrome.ms).toFixed(2)}x (target <= 0.6x)   memory ${(host.pss / chrome.pss).toFixed(2)}x (target <= 0.5x)`)
  const size = strippedSize()
  console.log(`executable ${(size / 1e6).toFixed(2)} MB stripped (${size} bytes; target <= 2 MB)`)
  console.log('resources  raw bytes -> Brotli bytes')
  let raw = 0
  let packed = 0
  for (const r of resourceSizes()) {
    raw += r.raw
    packed += r.compressed
    console.log(`  ${r.path.padEnd(40)} ${String(r.raw).padStart(9)} -> ${String(r.compressed).padStart(8)}`)
  }
  console.log(`  ${'total'.padEnd(40)} ${String(raw).padStart(9)} -> ${String(packed).padStart(8)}`)
} finally {
  server.close()
  xvfb.stop()
  rmSync(hostProfile, { recursive: true, force: true })
  rmSync(chromeProfile, { recursive: true, force: true })
}
