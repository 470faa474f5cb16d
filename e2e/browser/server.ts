import { spawn, type ChildProcess } from 'node:child_process'
import { existsSync } from 'node:fs'
import { freePort } from '../freePort'

// Serving the built page with `vite preview` on a free local port. Each
// server has its own port, so several may run at once (tests beside a
// benchmark): Vite's one-preview-per-project lock is bypassed.

async function waitUntilServing(url: string, child: ChildProcess, timeoutMs: number): Promise<void> {
  const deadline = Date.now() + timeoutMs
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`vite preview exited with code ${child.exitCode}`)
    try {
      const res = await fetch(url)
      if (res.ok) return
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 200))
  }
  throw new Error(`vite preview did not answer at ${url}`)
}

export interface PreviewServer {
  url: string
  stop(): void
}

export async function startPreview(root: string): Promise<PreviewServer> {
  if (!existsSync(`${root}/dist/index.html`)) throw new Error('dist/ is missing: build the page first (npm run build)')
  const port = await freePort()
  const child = spawn(
    process.execPath,
    [
      'node_modules/vite/bin/vite.js',
      'preview',
      '--host',
      '127.0.0.1',
      '--port',
      String(port),
      '--strictPort',
      '--bypass-lock',
    ],
    { cwd: root, stdio: ['ignore', 'ignore', 'inherit'] },
  )
  const url = `http://127.0.0.1:${port}`
  const stop = () => {
    if (child.pid !== undefined && child.exitCode === null) {
      try {
        process.kill(child.pid, 'SIGTERM')
      } catch {
        // already gone
      }
    }
  }
  try {
    await waitUntilServing(`${url}/index.html`, child, 30_000)
  } catch (e) {
    stop()
    throw e
  }
  return { url, stop }
}
