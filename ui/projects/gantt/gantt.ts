// The timeline's arithmetic: which steps get a bar, the day range with one
// margin day on each side, the day ticks, where a bar and the today line
// stand, and how a drag or an arrow key changes a bar's dates. Dates are
// calendar-date texts; two of them compare in time order as plain texts.
import type { Step, StepPatch } from '../../../service/types'
import {
  DAY_MS,
  calendarDate,
  daysBetween,
  deadlineLevel,
  formatDayMonth,
  parseIsoDate,
  toIsoDate,
  type DeadlineLevel,
} from '../dates'

export interface GanttRange {
  startIso: string
  endIso: string
  /** Day columns, the two margin days included. */
  totalDays: number
}

export interface GanttTick {
  leftPct: number
  label: string
}

export interface GanttBar {
  step: Step
  startIso: string
  endIso: string
  leftPct: number
  widthPct: number
  level: DeadlineLevel
}

export type DragMode = 'move' | 'start' | 'end'

/** The first and last days a date may be: nothing is ever moved past them. */
export const FIRST_DAY = '0001-01-01'
export const LAST_DAY = '9999-12-31'

/**
 * The date text `days` calendar days after (or before) the given one, held
 * at the first or last day of the calendar; an unreadable text stays as it is.
 */
export function addDays(iso: string, days: number): string {
  const date = parseIsoDate(iso)
  if (!date) return iso
  const moved = calendarDate(date.getFullYear(), date.getMonth(), date.getDate() + days)
  return toIsoDate(moved) ?? (days < 0 ? FIRST_DAY : LAST_DAY)
}

/** A date text as the chart reads it, YYYY-MM-DD, or null when it cannot read it. */
const chartDay = (text: string | null) => toIsoDate(parseIsoDate(text))

/** The day a bar ends on: its end, or its start when the end comes before it. */
const lastDayOf = (step: Step) => {
  const start = chartDay(step.start_date)!
  const end = chartDay(step.end_date)!
  return end < start ? start : end
}

const hasDates = (step: Step) => chartDay(step.start_date) !== null && chartDay(step.end_date) !== null

/** Steps with both dates readable, by start date (equal starts keep their order). */
export function datedSteps(steps: readonly Step[]): Step[] {
  return steps
    .filter(hasDates)
    .map((step) => ({ step, key: chartDay(step.start_date)! }))
    .sort((a, b) => compareText(a.key, b.key))
    .map(({ step }) => step)
}

/** Steps lacking either date, or with one the chart cannot read, by position. */
export function undatedSteps(steps: readonly Step[]): Step[] {
  return steps.filter((step) => !hasDates(step)).sort((a, b) => a.position - b.position)
}

function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0
}

/** The day range of the dated steps' stored dates, one margin day each side; null without dated steps. */
export function ganttRange(dated: readonly Step[]): GanttRange | null {
  if (dated.length === 0) return null
  let first = chartDay(dated[0].start_date)!
  let last = lastDayOf(dated[0])
  for (const step of dated) {
    const start = chartDay(step.start_date)!
    const end = lastDayOf(step)
    if (start < first) first = start
    if (end > last) last = end
  }
  const startIso = addDays(first, -1)
  const endIso = addDays(last, 1)
  return { startIso, endIso, totalDays: daysBetween(startIso, endIso) + 1 }
}

/** Day ticks: at most about a dozen, evenly spaced by whole days, labelled DD/MM. */
export function ganttTicks(range: GanttRange): GanttTick[] {
  const count = Math.min(12, range.totalDays)
  const spacing = Math.max(1, Math.round(range.totalDays / count))
  const ticks: GanttTick[] = []
  for (let offset = 0; offset < range.totalDays; offset += spacing) {
    ticks.push({ leftPct: (offset / range.totalDays) * 100, label: formatDayMonth(addDays(range.startIso, offset)) })
  }
  return ticks
}

/** Where the current instant stands, in percent of the track; null outside the range. */
export function todayPct(range: GanttRange, now: Date = new Date()): number | null {
  const start = parseIsoDate(range.startIso)
  if (!start) return null
  const elapsedDays = (now.getTime() - start.getTime()) / DAY_MS
  if (elapsedDays < 0 || elapsedDays > range.totalDays) return null
  return (elapsedDays / range.totalDays) * 100
}

/** A bar showing the given dates (a drag's, or the stored ones); its colour always comes from the stored dates. */
export function ganttBar(
  step: Step,
  range: GanttRange,
  startIso: string,
  endIso: string,
  now: Date = new Date(),
): GanttBar {
  return {
    step,
    startIso,
    endIso,
    leftPct: (daysBetween(range.startIso, startIso) / range.totalDays) * 100,
    widthPct: (Math.max(1, daysBetween(startIso, endIso) + 1) / range.totalDays) * 100,
    level: deadlineLevel(step, now),
  }
}

/** 10/03 – 12/03 */
export function barLabel(startIso: string, endIso: string): string {
  return `${formatDayMonth(startIso)} \u2013 ${formatDayMonth(endIso)}`
}

export function barTooltip(title: string, label: string, canEdit: boolean): string {
  return `${title} (${label})${canEdit ? ' \u2014 clique para editar, arraste para reagendar' : ''}`
}

export function barClasses(bar: GanttBar, flags: { canEdit: boolean; dragging: boolean; selected: boolean }): string[] {
  const classes = ['bar', bar.level !== 'none' ? `bar-deadline-${bar.level}` : `bar-${bar.step.status}`]
  if (flags.canEdit) classes.push('draggable')
  if (flags.dragging) classes.push('dragging')
  if (flags.selected) classes.push('selected')
  return classes
}

/** Whole days a pointer moved, given the width of one day; halves go to the later date. */
export function dragDays(deltaPx: number, dayWidth: number): number {
  const days = Math.round(deltaPx / dayWidth)
  return days === 0 ? 0 : days // no -0
}

/**
 * The dates a drag has reached: the whole bar moves as far as the calendar
 * goes, keeping its length; a handle moves one end, never past the other, so
 * a step keeps at least one day.
 */
export function dragDates(
  mode: DragMode,
  origStartIso: string,
  origEndIso: string,
  days: number,
): { startIso: string; endIso: string } {
  switch (mode) {
    case 'move': {
      const earliest = daysBetween(origStartIso, origEndIso) < 0 ? origEndIso : origStartIso
      const latest = earliest === origStartIso ? origEndIso : origStartIso
      const shift = Math.min(daysBetween(latest, LAST_DAY), Math.max(daysBetween(earliest, FIRST_DAY), days))
      return { startIso: addDays(origStartIso, shift), endIso: addDays(origEndIso, shift) }
    }
    case 'start': {
      const start = addDays(origStartIso, days)
      return { startIso: daysBetween(origEndIso, start) > 0 ? origEndIso : start, endIso: origEndIso }
    }
    case 'end': {
      const end = addDays(origEndIso, days)
      return { startIso: origStartIso, endIso: daysBetween(origStartIso, end) < 0 ? origStartIso : end }
    }
  }
}

/** The dates that changed, as one patch; null when neither did. */
export function datesPatch(
  origStartIso: string,
  origEndIso: string,
  startIso: string,
  endIso: string,
): StepPatch | null {
  const patch: StepPatch = {}
  if (startIso !== origStartIso) patch.start_date = startIso
  if (endIso !== origEndIso) patch.end_date = endIso
  return Object.keys(patch).length > 0 ? patch : null
}

/**
 * The keyboard's version of a drag on a dated step: the arrows move the whole
 * bar by one day; with Shift they move only its end, never before the start.
 * Null for any other key or when nothing would change.
 */
export function keyReschedule(step: Step, key: string, shift: boolean): StepPatch | null {
  if (!step.start_date || !step.end_date) return null
  const days = key === 'ArrowRight' ? 1 : key === 'ArrowLeft' ? -1 : 0
  if (days === 0) return null
  const moved = dragDates(shift ? 'end' : 'move', step.start_date, step.end_date, days)
  return datesPatch(step.start_date, step.end_date, moved.startIso, moved.endIso)
}
