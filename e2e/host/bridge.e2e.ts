// The command bridge serves the page of obrivo://localhost and nothing else:
// frames of other origins and other pages in the window never reach it.
import { createServer, type Server } from 'node:http'
import type { AddressInfo } from 'node:net'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { invoke, launchApp, startUrl, useTestEnvironment, type App } from './harness'
import { version } from '../version'

const env = useTestEnvironment()
let app: App
let server: Server
let requests = 0
let foreign = ''

// What a foreign document tries: the message handler, the page's bridge and
// the page's document; it reports to the page by postMessage.
const probe = `<script>
  const report = {};
  try {
    const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.obrivo;
    report.handler = typeof h;
    if (h) h.postMessage(JSON.stringify({ command: 'opener:reveal_item', args: { path: '/etc/passwd' } }));
  } catch (e) { report.handler = 'error'; }
  report.bridge = typeof window.__OBRIVO__;
  try { parent.document.dispatchEvent(new CustomEvent('obrivo:request', { detail: '1\\n{}', cancelable: true })); report.parent = 'reached'; }
  catch (e) { report.parent = 'blocked'; }
  parent.postMessage({ probe: report }, '*');
</script>`

beforeAll(async () => {
  server = createServer((_, res) => {
    requests += 1
    res.writeHead(200, { 'Content-Type': 'text/html' }).end(probe)
  })
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done))
  foreign = `http://127.0.0.1:${(server.address() as AddressInfo).port}/`
  app = await launchApp({ ...env })
})

afterAll(async () => {
  await app?.quit()
  await new Promise((done) => server?.close(done))
})

// Adds a frame to the page and resolves what its probe reported, or 'no report'.
async function frameReport(attributes: Record<string, string>): Promise<unknown> {
  return app.driver.executeAsyncScript(
    `const [attributes, done] = arguments;
     const timer = setTimeout(() => done('no report'), 3000);
     window.addEventListener('message', (e) => { if (e.data && e.data.probe) { clearTimeout(timer); done(e.data.probe); } });
     const frame = document.createElement('iframe');
     for (const [k, v] of Object.entries(attributes)) frame.setAttribute(k, v);
     document.body.append(frame);`,
    attributes,
  )
}

describe('frames in the page', () => {
  it('the page itself reaches the host only through its bridge', async () => {
    expect(await app.driver.executeScript('return typeof window.webkit?.messageHandlers?.obrivo')).toBe('undefined')
    expect(await invoke(app.driver, 'app:name')).toEqual({ ok: true, value: 'Obrivo' })
  })

  it.each<{ kind: string; attributes: Record<string, string> }>([
    { kind: 'a sandboxed frame', attributes: { sandbox: 'allow-scripts', srcdoc: probe } },
    { kind: 'a data: frame', attributes: { src: `data:text/html,${encodeURIComponent(probe)}` } },
  ])('$kind sees neither the handler nor the bridge, nor the page', async ({ attributes }) => {
    expect(await frameReport(attributes)).toEqual({ handler: 'undefined', bridge: 'undefined', parent: 'blocked' })
    expect(await invoke(app.driver, 'greet', { name: 'ok' })).toMatchObject({ ok: true })
  })

  it('a frame of another origin (http://127.0.0.1) never loads', async () => {
    const before = requests
    expect(await frameReport({ src: foreign })).toBe('no report')
    expect(requests).toBe(before)
  })
})

describe('the window leaving the page', () => {
  it.each([
    { how: 'a script setting location', script: 'location.href = arguments[0]' },
    { how: 'a script replacing location', script: 'location.replace(arguments[0])' },
    { how: 'a clicked link', script: "const a = document.createElement('a'); a.href = arguments[0]; document.body.append(a); a.click()" },
    { how: 'a form', script: "const f = document.createElement('form'); f.action = arguments[0]; f.method = 'post'; document.body.append(f); f.submit()" },
  ])('by $how to http://… stays on the page with its bridge', async ({ script }) => {
    const before = requests
    await app.driver.executeScript(script, foreign)
    await new Promise((r) => setTimeout(r, 1500))
    expect(requests).toBe(before)
    expect(await app.driver.getCurrentUrl()).toMatch(/^obrivo:\/\/localhost\//)
    expect(await invoke(app.driver, 'app:name')).toEqual({ ok: true, value: 'Obrivo' })
  })

  it('within the page still works', async () => {
    await app.driver.executeScript("location.href = 'obrivo://localhost/projetos'")
    await app.driver.wait(async () => (await app.driver.getCurrentUrl()).endsWith('/projetos'), 10_000)
    await app.driver.wait(
      async () => app.driver.executeScript<boolean>("return document.readyState === 'complete' && !!window.__OBRIVO__"),
      10_000,
    )
    expect(await invoke(app.driver, 'app:version')).toEqual({ ok: true, value: version })
    await app.driver.get(startUrl)
  })
})
