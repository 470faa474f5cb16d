// The Debian package (make package): its validators, its contents, and the
// installed program started from /usr/bin under a virtual display.
import { execFileSync, spawn, spawnSync, type ChildProcess } from 'node:child_process'
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { By, until } from 'selenium-webdriver'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { createProfile, launchApp, root, startDisplay, type Display, type Profile } from '../host/harness'
import { version } from '../version'

const APP_ID = 'com.lunavec.quadrilo'
const deb = join(root, `build/obrivo_${version}_amd64.deb`)
const installed = '/usr/bin/obrivo'
const reports = join(root, 'build/reports')
const isRoot = process.getuid?.() === 0

function sh(cmd: string, args: string[], env: Record<string, string> = {}) {
  const r = spawnSync(cmd, args, { encoding: 'utf8', env: { ...process.env, ...env } })
  return { status: r.status, out: `${r.stdout ?? ''}${r.stderr ?? ''}` }
}

// The text of one key of the desktop entry's main group.
function desktopKey(text: string, key: string): string | undefined {
  return new RegExp(`^${key}=(.*)$`, 'm').exec(text)?.[1]
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

let unpacked: string
beforeAll(() => {
  unpacked = mkdtempSync(join(tmpdir(), 'obrivo-deb-'))
  execFileSync('dpkg-deb', ['-x', deb, unpacked])
})
afterAll(() => rmSync(unpacked, { recursive: true, force: true }))

const inPackage = (path: string) => join(unpacked, path)
const desktopFile = `usr/share/applications/${APP_ID}.desktop`
const metainfoFile = `usr/share/metainfo/${APP_ID}.metainfo.xml`

describe('the package', () => {
  it.each([
    ['desktop-file-validate', () => sh('desktop-file-validate', [inPackage(desktopFile)])],
    ['appstreamcli validate --no-net', () => sh('appstreamcli', ['validate', '--no-net', inPackage(metainfoFile)])],
    ['lintian', () => sh('lintian', ['--fail-on', 'error', deb])],
  ])('passes %s', (_, check) => {
    const { status, out } = check()
    // Warnings are listed in the log; errors fail.
    if (out.trim()) console.log(out.trim())
    expect(out).not.toMatch(/^E: /m)
    expect(status).toBe(0)
  })

  it('holds the program, its desktop entry, AppStream data and icons under the application id', () => {
    const expected = [
      'usr/bin/obrivo',
      desktopFile,
      metainfoFile,
      ...['32x32', '128x128', '256x256'].map((size) => `usr/share/icons/hicolor/${size}/apps/${APP_ID}.png`),
      `usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg`,
      'usr/share/doc/obrivo/copyright',
    ]
    expect(expected.filter((path) => !existsSync(inPackage(path)))).toEqual([])
    const entry = readFileSync(inPackage(desktopFile), 'utf8')
    expect(desktopKey(entry, 'Name')).toBe('Obrivo')
    expect(desktopKey(entry, 'Exec')).toBe('obrivo')
    expect(desktopKey(entry, 'Icon')).toBe(APP_ID)
    expect(desktopKey(entry, 'StartupWMClass')).toBe(APP_ID)
    expect(desktopKey(entry, 'Categories')?.split(';')).toEqual(expect.arrayContaining(['Office', 'ProjectManagement']))
    expect(readFileSync(inPackage(metainfoFile), 'utf8')).toContain(
      `<launchable type="desktop-id">${APP_ID}.desktop</launchable>`,
    )
  })

  it('lists its shared-library dependencies', () => {
    const depends = execFileSync('dpkg-deb', ['-f', deb, 'Depends'], { encoding: 'utf8' })
    expect(depends).toMatch(/libwebkit2gtk-4\.1-0/)
    expect(depends).toMatch(/libbrotli1/)
  })
})

// Installing needs root, as CI runs; elsewhere these are skipped.
describe.runIf(isRoot)('the installed program', () => {
  let display: Display
  let profile: Profile

  beforeAll(async () => {
    const install = sh('apt-get', ['install', '-y', '-q', '--reinstall', '-o', 'DPkg::Lock::Timeout=300', deb], {
      DEBIAN_FRONTEND: 'noninteractive',
    })
    if (install.status !== 0) throw new Error(`apt-get install failed:\n${install.out}`)
    display = await startDisplay()
    profile = createProfile()
  }, 600_000)
  afterAll(async () => {
    await display?.stop()
    profile?.remove()
  })

  it('is installed and tells its version', () => {
    expect(sh('dpkg-query', ['-W', '-f', '${Status}', 'obrivo']).out).toBe('install ok installed')
    expect(execFileSync(installed, ['--version'], { encoding: 'utf8' })).toBe(`Obrivo ${version}\n`)
  })

  it("opens its window under the desktop entry's window class and draws the page", async () => {
    // A profile of its own: the program keeps its data folder to itself while it runs.
    const own = createProfile()
    const env = { ...process.env, DISPLAY: display.name, XDG_DATA_HOME: own.dataHome, XDG_CACHE_HOME: own.cacheHome }
    const program: ChildProcess = spawn('setpriv', ['--pdeathsig', 'KILL', '--', installed], { env, stdio: 'ignore' })
    const ended = new Promise((done) => program.once('exit', done))
    try {
      const xenv = { DISPLAY: display.name }
      let window = ''
      for (let i = 0; i < 200 && !window; i++) {
        // Window ids only: a window that closes during the search (one of the
        // start-up's short-lived ones) makes xdotool also print an X error.
        window = sh('xdotool', ['search', '--onlyvisible', '--name', '^Obrivo$'], xenv).out.match(/^\d+$/m)?.[0] ?? ''
        if (!window) await sleep(100)
      }
      expect(window).not.toBe('')
      // Both parts of WM_CLASS name the application, so docks match the desktop entry either way.
      expect(sh('xprop', ['-id', window, 'WM_CLASS'], xenv).out.trim()).toBe(
        `WM_CLASS(STRING) = "${APP_ID}", "${APP_ID}"`,
      )

      // The sign-in screen's logo carries the brand's violet; wait until the page draws it.
      mkdirSync(reports, { recursive: true })
      const shot = join(reports, 'installed-program.png')
      let violet = 0
      for (let i = 0; i < 60 && violet < 200; i++) {
        sh('import', ['-window', window, shot], xenv)
        violet = Number(
          sh('convert', [
            shot,
            '-fuzz',
            '6%',
            '-fill',
            'black',
            '+opaque',
            '#6444d2',
            '-fill',
            'white',
            '-opaque',
            '#6444d2',
            '-format',
            '%[fx:round(mean*w*h)]',
            'info:',
          ]).out,
        )
        if (violet < 200) await sleep(500)
      }
      expect(violet).toBeGreaterThanOrEqual(200)
    } finally {
      program.kill('SIGTERM')
      await ended
      own.remove()
    }
  })

  it('shows the sign-in screen from its built-in page', async () => {
    const app = await launchApp({ display, profile, binary: installed })
    try {
      const button = await app.driver.wait(
        until.elementLocated(By.xpath("//button[normalize-space(.)='Entrar']")),
        20_000,
      )
      expect(await button.isDisplayed()).toBe(true)
      expect(await app.driver.findElement(By.css('h1, h2')).getText()).toBe('Obrivo')
      expect(await app.driver.getCurrentUrl()).toMatch(/^obrivo:\/\/localhost\//)
    } finally {
      await app.quit()
    }
  })
})
