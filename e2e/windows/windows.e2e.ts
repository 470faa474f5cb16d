// The Windows build under wine64 (make windows-installer): the PE files, the
// window's shell (OBRIVO_SHELL_ONLY=1: no WebView2 runtime exists under
// wine), the missing-runtime path and the installer.
import { execFileSync } from 'node:child_process'
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { screen, startDisplay, type Display } from '../host/harness'
import { version } from '../version'
import {
  buildDir,
  prefix,
  profileFolder,
  runWine,
  startWine,
  until,
  waitForWine,
  windowsNamed,
  wineEnv,
  x,
} from './wine'

const exe = join(buildDir, 'obrivo.exe')
const installer = join(buildDir, `obrivo-${version}-x64-setup.exe`)
// The DLLs every Windows x64 system has.
const systemDlls = [
  'advapi32',
  'dwmapi',
  'gdi32',
  'kernel32',
  'msvcrt',
  'ole32',
  'oleaut32',
  'shell32',
  'shlwapi',
  'user32',
]

let display: Display
beforeAll(async () => {
  display = await startDisplay()
})
afterAll(() => {
  waitForWine()
  display?.stop()
})

function objdump(file: string) {
  return execFileSync('x86_64-w64-mingw32-objdump', ['-p', file], { encoding: 'utf8', maxBuffer: 64 << 20 })
}

describe('the PE files', () => {
  it.each([exe, installer])('%s is a 64-bit program of the graphical subsystem', (file) => {
    const headers = objdump(file)
    expect(headers).toMatch(/Magic\s+020b\s+\(PE32\+\)/)
    expect(headers).toMatch(/Subsystem\s+00000002\s+\(Windows GUI\)/)
    expect(execFileSync('objdump', ['-f', file], { encoding: 'utf8' })).toContain('i386:x86-64')
  })

  it('imports only Windows system DLLs, and carries its manifest', () => {
    const imports = [...objdump(exe).matchAll(/DLL Name: (\S+)/g)].map((m) => m[1]!.toLowerCase().replace(/\.dll$/, ''))
    expect(imports).toContain('kernel32')
    expect(imports.filter((dll) => !systemDlls.includes(dll))).toEqual([])
    const bytes = readFileSync(exe).toString('latin1')
    expect(bytes).toContain(
      '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>',
    )
    expect(bytes).toContain('>UTF-8</activeCodePage>')
    expect(bytes).toContain(`name="com.lunavec.quadrilo" version="${version}.0"`)
    expect(existsSync(join(buildDir, 'WebView2Loader.dll'))).toBe(true)
  })
})

describe('the program under wine', () => {
  it('prints its version and help', () => {
    const env = wineEnv(display.name)
    const shown = runWine([exe, '--version'], env)
    expect(shown.status).toBe(0)
    // A Windows program writes its line ends as CR LF.
    expect(shown.out.replace(/\r\n/g, '\n')).toBe(`Obrivo ${version}\n`)
    const help = runWine([exe, '--help'], env)
    expect(help.status).toBe(0)
    expect(help.out).toContain('--version')
  })

  it('without a WebView2 runtime says so in Portuguese and ends with status 3', async () => {
    const app = startWine([exe], wineEnv(display.name, { WINEDEBUG: 'trace+msgbox' }))
    const text = await until('the message box', () => /MSGBOX_OnInit L"(.*)"/.exec(app.err())?.[1])
    // Wine writes the text with escapes for non-ASCII letters.
    expect(text).toContain('O Obrivo precisa do Microsoft Edge WebView2 Runtime')
    expect(text).toContain('https://developer.microsoft.com/microsoft-edge/webview2/')
    const box = await until('the box window', () => windowsNamed(display.name, 'Obrivo')[0])
    x(display.name, 'xdotool', ['windowfocus', '--sync', box, 'key', 'Return'])
    expect(await app.ended).toBe(3)
  })

  it('opens a window of 1280 x 800 centred with its icon; a second start hands over; Alt+F4 ends it', async () => {
    const env = wineEnv(display.name, { OBRIVO_SHELL_ONLY: '1' })
    const app = startWine([exe], env)
    const id = await until('the window', () => windowsNamed(display.name, 'Obrivo')[0])
    // Without a window manager wine's X window is the client area.
    const info = x(display.name, 'xwininfo', ['-id', id])
    const read = (label: string) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)?.[1])
    const [left, top, width, height] = ['Absolute upper-left X', 'Absolute upper-left Y', 'Width', 'Height'].map(read)
    expect([width, height]).toEqual([1280, 800])
    expect(Math.abs(left! + width! / 2 - screen.width / 2)).toBeLessThanOrEqual(1)
    // The title bar above the client area moves it down by half its height.
    expect(Math.abs(top! + height! / 2 - screen.height / 2)).toBeLessThanOrEqual(40)
    expect(x(display.name, 'xprop', ['-id', id, '_NET_WM_ICON'])).toContain('Icon (32 x 32)')

    const second = runWine([exe], env)
    expect(second.status).toBe(0)
    expect(windowsNamed(display.name, 'Obrivo')).toEqual([id])

    x(display.name, 'xdotool', ['windowfocus', '--sync', id, 'key', 'alt+F4'])
    expect(await app.ended).toBe(0)
  })
})

describe('the installer', () => {
  it('installs for the user alone and uninstalls, keeping the user data', () => {
    const env = wineEnv(display.name)
    const profile = profileFolder()
    const installed = join(profile, 'AppData/Local/Programs/Obrivo')
    const shortcut = join(profile, 'AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Obrivo.lnk')
    const data = join(profile, 'AppData/Local/com.lunavec.quadrilo')
    mkdirSync(data, { recursive: true })
    writeFileSync(join(data, 'kept.txt'), 'dados do usuário')
    const uninstallKey = '[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\com.lunavec.quadrilo]'
    const userReg = () => readFileSync(join(prefix, 'user.reg'), 'latin1')

    expect(runWine([installer, '/S'], env).status).toBe(0)
    waitForWine()
    for (const file of ['obrivo.exe', 'WebView2Loader.dll', 'uninstall.exe'])
      expect(existsSync(join(installed, file)), file).toBe(true)
    expect(existsSync(shortcut)).toBe(true)
    const reg = userReg()
    expect(reg).toContain(uninstallKey)
    expect(reg).toContain('"DisplayName"="Obrivo"')
    expect(reg).toContain(`"DisplayVersion"="${version}"`)

    expect(runWine([join(installed, 'uninstall.exe'), '/S'], env).status).toBe(0)
    waitForWine()
    expect(existsSync(installed)).toBe(false)
    expect(existsSync(shortcut)).toBe(false)
    expect(userReg()).not.toContain(uninstallKey)
    expect(readFileSync(join(data, 'kept.txt'), 'utf8')).toBe('dados do usuário')
  })
})
