import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { createProfile, invoke, launchApp, screen, startDisplay, type App, type Display, type InvokeResult, type Profile } from './harness'
import { version } from '../version'

let display: Display
let profile: Profile
let app: App

beforeAll(async () => {
  display = await startDisplay()
  profile = createProfile()
  app = await launchApp({ display, profile })
})

afterAll(async () => {
  await app?.quit()
  await display?.stop()
  profile?.remove()
})

describe('the window main', () => {
  it('opens at 1280 x 800, centred on the screen, titled Obrivo', async () => {
    const rect = await app.driver.manage().window().getRect()
    expect({ width: rect.width, height: rect.height }).toEqual({ width: 1280, height: 800 })
    expect(rect.x).toBe((screen.width - 1280) / 2)
    expect(rect.y).toBe((screen.height - 800) / 2)
    const inner = await app.driver.executeScript('return [innerWidth, innerHeight]')
    expect(inner).toEqual([1280, 800])
    expect(await invoke(app.driver, 'window:title')).toEqual({ ok: true, value: 'Obrivo' })
  })

  it('stays at least 960 x 600 when asked to shrink', async () => {
    await app.driver.manage().window().setRect({ width: 400, height: 300 })
    const rect = await app.driver.manage().window().getRect()
    expect(rect.width).toBeGreaterThanOrEqual(960)
    expect(rect.height).toBeGreaterThanOrEqual(600)
    const [w, h] = await app.driver.executeScript<number[]>('return [innerWidth, innerHeight]')
    expect(w).toBeGreaterThanOrEqual(960)
    expect(h).toBeGreaterThanOrEqual(600)
    await app.driver.manage().window().setRect({ width: 1280, height: 800 })
  })
})

describe('the built-in page', () => {
  it.each(['obrivo://localhost/', 'obrivo://localhost/projetos', 'obrivo://localhost/index.html'])(
    '%s gives the page shell and its module script runs',
    async (url) => {
      await app.driver.get(url)
      const shell = await app.driver.executeScript<{ title: string; app: boolean; module: boolean }>(
        `return { title: document.title, app: !!document.getElementById('app'),
                  module: !!document.querySelector('script[type=module][src^="/assets/"]') }`,
      )
      expect(shell).toEqual({ title: 'Obrivo', app: true, module: true })
      // The module mounts the page program into #app.
      await app.driver.wait(
        async () => app.driver.executeScript<boolean>("return document.getElementById('app').childElementCount > 0"),
        15_000,
      )
    },
  )

  it('serves the logo with its content type to fetch', async () => {
    const type = await app.driver.executeAsyncScript<string>(
      `const done = arguments[0];
       fetch('/obrivo.svg').then((r) => done(r.headers.get('content-type')), (e) => done(String(e)))`,
    )
    expect(type).toBe('image/svg+xml')
  })
})

describe('commands from the page', () => {
  it.each([
    { name: 'Ana', greeting: 'Ana' },
    { name: '', greeting: 'Olá, !' },
  ])('greet resolves with a greeting containing "$name"', async ({ name, greeting }) => {
    const r = await invoke(app.driver, 'greet', { name })
    expect(r.ok).toBe(true)
    expect(r.value).toEqual(expect.stringContaining(greeting))
  })

  it.each([
    { args: { name: 42 }, message: /`name`.*`greet`|`greet`.*`name`/ },
    { args: undefined, message: /`name`.*`greet`|`greet`.*`name`/ },
    { args: { nome: 'Ana' }, message: /`name`.*`greet`|`greet`.*`name`/ },
  ])('greet with $args is rejected with an Error naming the command and argument', async ({ args, message }) => {
    const r = await invoke(app.driver, 'greet', args)
    expect(r).toMatchObject({ ok: false, isError: true })
    expect(r.message).toMatch(message)
    // The window stays usable.
    expect((await invoke(app.driver, 'greet', { name: 'ok' })).ok).toBe(true)
  })

  it('answers an unknown command with command-not-found', async () => {
    const r = await invoke(app.driver, 'fs:read_file', { path: '/etc/passwd' })
    expect(r).toMatchObject({ ok: false, isError: true, message: 'command fs:read_file not found' })
  })

  it.each(['window:set_title', 'window:set_size', 'window:close', 'window:create'])(
    'refuses the shell operation %s on window main',
    async (command) => {
      const r = await invoke(app.driver, command, { title: 'hacked', width: 10, height: 10 })
      expect(r).toMatchObject({ ok: false, isError: true, message: `command ${command} not allowed on window main` })
      expect(await app.driver.getTitle()).toBe('Obrivo')
      expect(await invoke(app.driver, 'window:title')).toEqual({ ok: true, value: 'Obrivo' })
    },
  )

  it('grants the read-only queries', async () => {
    expect(await invoke(app.driver, 'app:name')).toEqual({ ok: true, value: 'Obrivo' })
    expect(await invoke(app.driver, 'app:version')).toEqual({ ok: true, value: version })
    const size = await invoke(app.driver, 'window:inner_size')
    expect(size).toEqual({ ok: true, value: { width: 1280, height: 800 } })
  })

  it('answers every malformed message with an error, one nested 100 000 deep included', async () => {
    const replies = await app.driver.executeAsyncScript<string[]>(
      `const done = arguments[0];
       let next = 0;
       const raw = (text) => new Promise((resolve) => {
         const id = 'raw' + ++next;
         const onReply = (e) => {
           if (!e.detail.startsWith(id + '\\n')) return;
           document.removeEventListener('obrivo:reply', onReply);
           resolve(e.detail.slice(id.length + 1));
         };
         document.addEventListener('obrivo:reply', onReply);
         document.dispatchEvent(new CustomEvent('obrivo:request', { detail: id + '\\n' + text, cancelable: true }));
       });
       const deep = '{"command":"greet","args":{"name":' + '['.repeat(100000) + ']'.repeat(100000) + '}}';
       Promise.all(['42', '{"command":', '{"command":["greet"]}', 'x'.repeat(2 * 1024 * 1024), deep].map(raw)).then(done)`,
    )
    expect(replies).toHaveLength(5)
    for (const reply of replies) expect(JSON.parse(reply)).toMatchObject({ ok: false })
    expect(JSON.parse(replies[4]).error).toMatch(/malformed message/)
    expect((await invoke(app.driver, 'greet', { name: 'still here' })).ok).toBe(true)
  })

  it('rejects arguments nested too deeply to send with an Error', async () => {
    const r = await app.driver.executeAsyncScript<InvokeResult>(
      `const done = arguments[0];
       let deep = [];
       for (let i = 0; i < 100000; i++) deep = [deep];
       window.__OBRIVO__.invoke('greet', { name: deep })
         .then((value) => done({ ok: true, value }), (e) => done({ ok: false, isError: e instanceof Error, message: String(e.message) }))`,
    )
    expect(r).toMatchObject({ ok: false, isError: true })
  })
})

describe('persistence and exit', () => {
  it('keeps local storage across a restart and exits 0 when the window closes', async () => {
    const value = `kept ${Date.now()}`
    await app.driver.executeScript('localStorage.setItem("e2e:probe", arguments[0])', value)
    expect(await app.close()).toBe(0)

    app = await launchApp({ display, profile })
    expect(await app.driver.executeScript('return localStorage.getItem("e2e:probe")')).toBe(value)
  })

  it('starts with empty storage on a fresh data folder', async () => {
    const fresh = createProfile()
    const other = await launchApp({ display, profile: fresh })
    try {
      expect(await other.driver.executeScript('return localStorage.getItem("e2e:probe")')).toBeNull()
    } finally {
      await other.quit()
      fresh.remove()
    }
  })
})
