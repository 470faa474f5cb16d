// The names in the band of months above the timeline. A month whose column
// is too narrow for "setembro de 2026" is named "set. 2026", then "set.",
// then not at all (its full name stays in the tooltip). The month at the
// left edge of the view is named from the edge, in the room it has left
// there, so its name is never cut while the chart scrolls sideways.
import type { MonthSpan } from './ganttScale'

const SHORT = ['jan.', 'fev.', 'mar.', 'abr.', 'mai.', 'jun.', 'jul.', 'ago.', 'set.', 'out.', 'nov.', 'dez.']

// The band's text is bold .75rem (10.5 px at the page's 14 px); over a name
// its letters, figures and signs average under 0.68 em. The label keeps
// .25rem each side.
const CHAR_PX = 10.5 * 0.68
const PADDING_PX = 2 * 0.25 * 14

/** The forms of a month's name, longest first; `month` counts from 0. */
export function monthForms(span: Pick<MonthSpan, 'label' | 'year' | 'month'>): string[] {
  // A span of years is named by its first year alone.
  if (span.month === undefined) return [span.label]
  const short = SHORT[span.month]
  return [span.label, `${short} ${span.year}`, short]
}

/** The longest form that fits in `px`, or the empty text when none does. */
export function fittedMonthLabel(span: Pick<MonthSpan, 'label' | 'year' | 'month'>, px: number): string {
  return monthForms(span).find((form) => PADDING_PX + form.length * CHAR_PX <= px) ?? ''
}

export interface BandLabel {
  text: string
  /** From the month's left edge to where its name starts, in pixels. */
  offsetPx: number
}

/**
 * The name of each month of the band for a track `trackPx` wide whose part
 * from `viewLeftPx` on is in view; 0 wide (not measured yet) gives the full
 * names.
 */
export function bandLabels(band: readonly MonthSpan[], trackPx: number, viewLeftPx: number): BandLabel[] {
  if (trackPx <= 0) return band.map((span) => ({ text: span.label, offsetPx: 0 }))
  return band.map((span) => {
    const left = (span.leftPct / 100) * trackPx
    const right = left + (span.widthPct / 100) * trackPx
    const from = Math.min(right, Math.max(left, viewLeftPx))
    return { text: fittedMonthLabel(span, right - from), offsetPx: from - left }
  })
}
