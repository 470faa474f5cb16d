// The window opens in the theme the page is about to show: every frame on the
// display from the start of the program until the login screen has settled.
import { describe, expect, it } from 'vitest'
// @ts-expect-error: a plain script module of the benchmarks, without types
import { firstFrames, framesInOtherTheme } from '../../bench/host/first-frames.mjs'

type Row = { t: number; share: number }

describe('the window while it opens', () => {
  it.each([
    { stored: 'dark', system: undefined },
    { stored: 'light', system: 'dark' },
    { stored: undefined, system: 'dark' },
  ])('shows no frame in the other theme (stored choice $stored, system $system)', async ({ stored, system }) => {
    const rows: Row[] = await firstFrames({ stored, system, seconds: 10 })
    const { expected, wrong } = framesInOtherTheme(rows, { stored, system })
    expect(rows.length, 'the window showed something').toBeGreaterThan(0)
    expect(
      wrong.map((r: Row) => `${r.t.toFixed(0)} ms`),
      `frames not in the ${expected} theme`,
    ).toEqual([])
  })
})
