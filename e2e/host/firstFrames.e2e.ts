// The window opens in the theme the page is about to show: every frame on the
// display from the start of the program until the login screen has settled
// (drawn, then unchanged for a moment).
import { describe, expect, it } from 'vitest'
// @ts-expect-error: a plain script module of the benchmarks, without types
import { firstFrames, framesInOtherTheme } from '../../bench/host/first-frames.mjs'

type Row = { t: number; share: number; content: boolean }

// The sign-in screen counts as settled once it has stayed unchanged this long;
// the whole start may take at most TIMEOUT_S on a loaded machine.
const QUIET_MS = 1_500
const TIMEOUT_S = 30

describe('the window while it opens', () => {
  it.each([
    { stored: 'dark', system: undefined },
    { stored: 'light', system: 'dark' },
    { stored: undefined, system: 'dark' },
  ])('shows no frame in the other theme (stored choice $stored, system $system)', async ({ stored, system }) => {
    const rows: Row[] = await firstFrames({ stored, system, seconds: TIMEOUT_S, quietMs: QUIET_MS })
    const { expected, wrong } = framesInOtherTheme(rows, { stored, system })
    expect(rows.at(-1)?.content, 'the window settled on a drawn screen').toBe(true)
    expect(
      wrong.map((r: Row) => `${r.t.toFixed(0)} ms`),
      `frames not in the ${expected} theme`,
    ).toEqual([])
  })
})
