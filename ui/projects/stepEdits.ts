// What one edit of a step sends: a patch of exactly one field, or nothing when
// the edit changes nothing. Shared by the list rows and the step form.
import type { Step, StepPatch, StepStatus } from '../../service/types'
import { calendarDate, inCalendar, parseIsoDate, toIsoDate } from './dates'

export const WEIGHTS = [1, 2, 3, 4, 5] as const

/** A title as typed, once its field is left. */
export function titlePatch(typed: string, step: Pick<Step, 'title'>): StepPatch | null {
  const title = typed.trim()
  return title === '' || title === step.title ? null : { title }
}

/** A description as typed, once its field is left: only spaces count as none; sent as typed. */
export function descriptionPatch(typed: string, step: Pick<Step, 'description'>): StepPatch | null {
  const description = typed.trim() === '' ? null : typed
  return description === step.description ? null : { description }
}

export function weightPatch(weight: number, step: Pick<Step, 'weight'>): StepPatch | null {
  return weight === step.weight ? null : { weight }
}

export function statusPatch(status: StepStatus, step: Pick<Step, 'status'>): StepPatch | null {
  return status === step.status ? null : { status }
}

export type DateField = 'start_date' | 'end_date'

/** A picked date. Clearing a picker sends nothing: a planned date can be changed, not removed. */
export function datePatch(
  field: DateField,
  picked: Date | null | undefined,
  step: Pick<Step, DateField>,
): StepPatch | null {
  const iso = toIsoDate(picked ?? null)
  return iso === null || iso === step[field] ? null : { [field]: iso }
}

/** The days each picker offers: no start after the planned end, no end before the planned start. */
export function dateLimits(step: Pick<Step, DateField>): { maxStart: Date | null; minEnd: Date | null } {
  return { maxStart: parseIsoDate(step.end_date), minEnd: parseIsoDate(step.start_date) }
}

const TYPED_DATE = /^\s*(\d{1,2})\/(\d{1,2})\/(\d{4})\s*$/

/** A date as the pickers show it: dd/mm/aaaa, the year in four figures. */
export const shownDate = (d: Date) =>
  `${String(d.getDate()).padStart(2, '0')}/${String(d.getMonth() + 1).padStart(2, '0')}/${String(d.getFullYear()).padStart(4, '0')}`

/** The day a text typed as dd/mm/aaaa names, or null when it names none. Year 26 is year 26. */
export function readTypedDate(text: string): Date | null {
  const parts = TYPED_DATE.exec(text)
  if (!parts) return null
  const [day, month, year] = parts.slice(1).map(Number)
  const date = calendarDate(year, month - 1, day)
  return date.getDate() === day && date.getMonth() === month - 1 && inCalendar(date) ? date : null
}

/** How far from today a typed date may be before it is taken for a slip of the keyboard. */
export const FAR_YEARS = 50

/** Whether a date lies more than FAR_YEARS years before or after today. */
export function isFarFromToday(date: Date, now: Date = new Date()): boolean {
  const [y, m, d] = [now.getFullYear(), now.getMonth(), now.getDate()]
  return date < calendarDate(y - FAR_YEARS, m, d) || date > calendarDate(y + FAR_YEARS, m, d)
}

/** The question asked before a typed date far from today is stored. */
export const farDateQuestion = (date: Date) =>
  `A data ${shownDate(date)} está a mais de ${FAR_YEARS} anos de hoje. Usar esta data mesmo assim?`

const MONTH_NAME = new Intl.DateTimeFormat('pt-BR', { month: 'long' })

/**
 * Why a date typed into a picker cannot be taken, or null when it can (an
 * empty field sends nothing and is no fault). `limits` are the picker's:
 * the planned end bounds a start, the planned start bounds an end.
 */
export function typedDateProblem(text: string, limits: { min?: Date | null; max?: Date | null }): string | null {
  if (text.trim() === '') return null
  const parts = TYPED_DATE.exec(text)
  if (!parts) return 'Data inválida: use dia/mês/ano, como 05/03/2024.'
  const [day, month, year] = parts.slice(1).map(Number)
  if (month < 1 || month > 12) return `Data inexistente: não há mês ${month}.`
  const days = calendarDate(year, month, 0).getDate()
  if (day < 1 || day > days)
    return `Data inexistente: ${MONTH_NAME.format(calendarDate(year, month - 1, 1))} de ${year} tem ${days} dias.`
  const date = readTypedDate(text)
  if (!date) return 'Data inválida: use dia/mês/ano, como 05/03/2024.'
  if (limits.max && date > limits.max) return `O início não pode ser depois do fim (${shownDate(limits.max)}).`
  if (limits.min && date < limits.min) return `O fim não pode ser antes do início (${shownDate(limits.min)}).`
  return null
}
