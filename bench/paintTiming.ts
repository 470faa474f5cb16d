// Timing a page change to the frame that shows it, in headless Chromium,
// with the engine's own style and layout time: shared by the page benchmarks.
import type { CDPSession, Page } from 'playwright-core'

export const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]

/** The median and the fastest of the runs: on a shared machine the fastest shows the cost with the least waiting. */
export interface Figure {
  median: number
  fastest: number
}
export const figure = (xs: number[]): Figure => ({ median: median(xs), fastest: Math.min(...xs) })
export const figureText = (f: Figure) => `${f.median.toFixed(1).padStart(7)} ms (fastest ${f.fastest.toFixed(1)})`

/**
 * Runs `act` in the page and gives the milliseconds until the first frame
 * painted after `ready` holds (a timer queued from a frame callback runs
 * once that frame is painted).
 */
export async function timeToPaint(page: Page, act: string, ready: string): Promise<number> {
  return page.evaluate(
    async ([actCode, readyCode]) => {
      const act = new Function(actCode) as () => void
      const ready = new Function(`return (${readyCode})`) as () => boolean
      const painted = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)))
      const t0 = performance.now()
      act()
      await Promise.resolve()
      while (!ready()) await new Promise((r) => requestAnimationFrame(r))
      await painted()
      return performance.now() - t0
    },
    [act, ready] as const,
  )
}

/** Page code that clicks the view switch's option with the given label. */
export const clickView = (label: string) =>
  `[...document.querySelectorAll('.view-switch [data-pc-section="content"], .view-switch button')].find((b) => b.textContent.trim() === '${label}').click()`

export interface Split {
  style: number
  layout: number
  /** Script, paint and waiting for frames: what is left of the total. */
  rest: number
}

/** Chromium's own running totals of style and layout time, in ms. */
async function engineTotals(cdp: CDPSession): Promise<Omit<Split, 'rest'>> {
  const { metrics } = (await cdp.send('Performance.getMetrics')) as { metrics: { name: string; value: number }[] }
  const ms = (name: string) => 1000 * (metrics.find((m) => m.name === name)?.value ?? 0)
  return { style: ms('RecalcStyleDuration'), layout: ms('LayoutDuration') }
}

/** The time to paint after `act`, and how much of it the engine spent on style and layout. */
export async function timeWithSplit(page: Page, cdp: CDPSession, act: string, ready: string) {
  const before = await engineTotals(cdp)
  const total = await timeToPaint(page, act, ready)
  const after = await engineTotals(cdp)
  const style = after.style - before.style
  const layout = after.layout - before.layout
  return { total, style, layout, rest: total - style - layout }
}

export type Timed = Awaited<ReturnType<typeof timeWithSplit>>
export const medianSplit = (runs: Timed[]) => ({
  total: figure(runs.map((r) => r.total)),
  style: median(runs.map((r) => r.style)),
  layout: median(runs.map((r) => r.layout)),
  rest: median(runs.map((r) => r.rest)),
})
export const splitText = (t: ReturnType<typeof medianSplit>) =>
  `${figureText(t.total)}; medians: style ${t.style.toFixed(0)}, layout ${t.layout.toFixed(0)}, script and paint ${t.rest.toFixed(0)}`
