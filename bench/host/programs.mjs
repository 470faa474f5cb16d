// The two programs compared: build/obrivo, and Debian's Chromium showing the
// same dist/ in an app window served over local HTTP.
import { spawn } from 'node:child_process'
import { createServer } from 'node:http'
import { readFileSync, statSync } from 'node:fs'
import { extname, join, normalize } from 'node:path'
import { processTree } from './memory.mjs'
import { sleep } from './display.mjs'

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.woff2': 'font/woff2', '.woff': 'font/woff', '.ttf': 'font/ttf',
  '.eot': 'application/vnd.ms-fontobject', '.md': 'text/markdown',
}

export function serveDist(dist) {
  const server = createServer((req, res) => {
    let path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname))
    if (path.endsWith('/')) path += 'index.html'
    const file = join(dist, path)
    try {
      if (!file.startsWith(dist) || !statSync(file).isFile()) throw new Error()
      res.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' })
      res.end(readFileSync(file))
    } catch {
      try {
        res.writeHead(200, { 'content-type': 'text/html' })
        res.end(readFileSync(join(dist, 'index.html')))
      } catch {
        res.end()
      }
    }
  })
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r(server)))
}

export function launchObrivo(exe, display, profile, env = {}) {
  return spawn(exe, [], {
    stdio: 'ignore',
    env: {
      ...process.env,
      DISPLAY: display,
      XDG_DATA_HOME: join(profile, 'data'),
      XDG_CACHE_HOME: join(profile, 'cache'),
      XDG_CONFIG_HOME: join(profile, 'config'),
      ...env,
    },
  })
}

export function launchChromium(display, profile, url) {
  return spawn(
    '/usr/bin/chromium',
    [
      `--app=${url}`, `--user-data-dir=${profile}`, '--window-size=1280,800', '--test-type',
      '--no-sandbox', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--password-store=basic',
    ],
    { stdio: 'ignore', env: { ...process.env, DISPLAY: display } },
  )
}

export async function stopTree(child) {
  const tree = processTree(child.pid)
  const exited = child.exitCode !== null ? Promise.resolve() : new Promise((r) => child.once('exit', r))
  child.kill('SIGTERM')
  await Promise.race([exited, sleep(5000)])
  for (const p of tree) {
    try {
      process.kill(p, 'SIGKILL')
    } catch {}
  }
  await sleep(200)
}
