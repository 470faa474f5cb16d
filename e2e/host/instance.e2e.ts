// One copy of the program per data folder: a second start hands over to the
// first (through the session bus) or, without a bus, says why it does not
// start; a start while the first is closing waits and opens its own window. Two copies on the same data would overwrite each other's changes.
import { spawn, type ChildProcess } from 'node:child_process'
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterEach, beforeAll, describe, expect, it } from 'vitest'
import { createProfile, executable, useTestEnvironment, type Profile } from './harness'

const env = useTestEnvironment()
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

interface Run {
  child: ChildProcess
  output: () => string
  exited: Promise<number | null>
}

const started: ChildProcess[] = []

function start(profile: Profile, bus: string): Run {
  let output = ''
  const child = spawn('setpriv', ['--pdeathsig', 'KILL', '--', executable], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: {
      ...process.env,
      DISPLAY: env.display.name,
      XDG_DATA_HOME: profile.dataHome,
      XDG_CACHE_HOME: profile.cacheHome,
      DBUS_SESSION_BUS_ADDRESS: bus,
      G_MESSAGES_DEBUG: 'obrivo',
    },
  })
  started.push(child)
  child.stdout!.on('data', (d: Buffer) => (output += d.toString()))
  child.stderr!.on('data', (d: Buffer) => (output += d.toString()))
  const exited = new Promise<number | null>((done) => child.once('exit', (code) => done(code)))
  return { child, output: () => output, exited }
}

async function waitForOutput(run: Run, pattern: RegExp, timeoutMs = 20_000) {
  const end = Date.now() + timeoutMs
  while (!pattern.test(run.output())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${pattern}; output:\n${run.output()}`)
    await sleep(100)
  }
}

// Ends a copy the way a desktop session does (SIGTERM) and resolves its status.
async function stop(run: Run): Promise<number | null> {
  run.child.kill('SIGTERM')
  return run.exited
}

afterEach(() => {
  for (const child of started.splice(0)) if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL')
})

/**
 * Closes a running copy and starts again `delayMs` later: the new start must
 * not hand over to the copy that is ending, but wait for it and open a window
 * of its own.
 */
async function restartAfterClose(bus: string, delayMs: number) {
  const first = start(env.profile, bus)
  await waitForOutput(first, /load finished/)
  first.child.kill('SIGTERM')
  await sleep(delayMs)
  const second = start(env.profile, bus)
  expect(await first.exited).toBe(0)
  await waitForOutput(second, /load finished/)
  expect(second.child.exitCode).toBeNull()
  expect(first.output()).not.toMatch(/started again: presenting the window/)
  expect(await stop(second)).toBe(0)
}

describe('on a desktop session bus', () => {
  let bus = ''
  beforeAll(async () => {
    // A private session bus, so that no other program's bus takes part.
    const daemon = spawn('setpriv', ['--pdeathsig', 'KILL', '--', 'dbus-daemon', '--session', '--nofork', '--print-address=1'], {
      stdio: ['ignore', 'pipe', 'ignore'],
    })
    // Not in `started`: it serves every test of this block, and ends after the last.
    let text = ''
    daemon.stdout!.on('data', (d: Buffer) => (text += d.toString()))
    const end = Date.now() + 10_000
    while (!text.includes('\n') && Date.now() < end) await sleep(50)
    bus = text.trim()
    expect(bus).toMatch(/^unix:/)
    return () => void daemon.kill('SIGKILL')
  })

  it('a second start shows the first window and ends with status 0', async () => {
    const first = start(env.profile, bus)
    await waitForOutput(first, /load finished/)
    const second = start(env.profile, bus)
    expect(await second.exited).toBe(0)
    await waitForOutput(first, /started again: presenting the window/)
    expect(first.child.exitCode).toBeNull()
    expect(await stop(first)).toBe(0)
  })

  it('two starts at once leave one window, which later starts reach', async () => {
    // Whichever takes the data folder first runs; it takes its name on the bus
    // only once its window is up, and the other must wait for it, not take it.
    const runs = [start(env.profile, bus), start(env.profile, bus)]
    const firstExit = await Promise.race(runs.map((r, i) => r.exited.then((status) => ({ status, i }))))
    expect(firstExit.status).toBe(0)
    const survivor = runs[1 - firstExit.i]
    await waitForOutput(survivor, /started again: presenting the window/)
    const later = start(env.profile, bus)
    expect(await later.exited).toBe(0)
    await waitForOutput(survivor, /(started again: presenting the window[\s\S]*){2}/)
    expect(survivor.child.exitCode).toBeNull()
    expect(await stop(survivor)).toBe(0)
  })

  it.each([200, 1000])('a start %i ms after a close opens its own window once the closing copy ends', async (delay) => {
    await restartAfterClose(bus, delay)
  })
})

describe('without a session bus', () => {
  const noBus = 'unix:path=/nonexistent/obrivo-e2e-bus'

  it('a second copy on the same data says why it does not start and ends non-zero; the first runs on', async () => {
    const first = start(env.profile, noBus)
    await waitForOutput(first, /load finished/)
    const second = start(env.profile, noBus)
    const status = await second.exited
    expect(status).not.toBe(0)
    const lockFolder = join(env.profile.dataHome, 'com.lunavec.quadrilo')
    expect(second.output()).toContain(`another copy of Obrivo is already running with the data in ${lockFolder}`)
    expect(first.child.exitCode).toBeNull()

    // A copy on other data is not held back.
    const other = createProfile()
    try {
      const third = start(other, noBus)
      await waitForOutput(third, /load finished/)
      expect(await stop(third)).toBe(0)
    } finally {
      other.remove()
    }
    expect(await stop(first)).toBe(0)

    // Once the first has ended, the data folder is free again.
    const again = start(env.profile, noBus)
    await waitForOutput(again, /load finished/)
    expect(await stop(again)).toBe(0)
    expect(readFileSync(join(lockFolder, 'instance.lock'), 'utf8')).toBe('')
  })

  it('a start right after a close waits for the closing copy and opens its own window', async () => {
    await restartAfterClose(noBus, 200)
  })

  it('a start waits for a closing copy longer than for a running one, and clears its mark', async () => {
    // A copy storing a long burst of writes holds the folder well past the
    // ten seconds a running copy is given: here a lock holder that marks
    // itself closing and lets go after 13 s.
    const lockFolder = join(env.profile.dataHome, 'com.lunavec.quadrilo')
    mkdirSync(lockFolder, { recursive: true })
    writeFileSync(join(lockFolder, 'instance.closing'), 'closing\n')
    const holder = spawn('setpriv', ['--pdeathsig', 'KILL', '--', 'flock', join(lockFolder, 'instance.lock'), 'sleep', '13'])
    started.push(holder)
    await sleep(500)
    const next = start(env.profile, noBus)
    await waitForOutput(next, /load finished/, 40_000)
    expect(holder.exitCode).toBe(0)
    expect(existsSync(join(lockFolder, 'instance.closing'))).toBe(false)
    expect(await stop(next)).toBe(0)
  }, 60_000)
})
