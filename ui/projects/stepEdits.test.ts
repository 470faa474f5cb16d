import { describe, expect, it } from 'vitest'
import {
  dateLimits,
  datePatch,
  descriptionPatch,
  statusPatch,
  titlePatch,
  typedDateProblem,
  readTypedDate,
  shownDate,
  isFarFromToday,
  weightPatch,
} from './stepEdits'

const step = {
  title: 'Briefing',
  description: 'Reunião inicial' as string | null,
  weight: 3,
  status: 'doing' as const,
  start_date: '2024-03-10' as string | null,
  end_date: '2024-03-20' as string | null,
}

describe('one-field patches of a step edit', () => {
  it.each([
    ['a new title, trimmed', '  Kick-off  ', { title: 'Kick-off' }],
    ['the same title with spaces around', ' Briefing ', null],
    ['an emptied title', '   ', null],
  ])('title: %s', (_, typed, patch) => expect(titlePatch(typed, step)).toEqual(patch))

  it.each([
    ['a new text, sent as typed', '  Nova nota ', { description: '  Nova nota ' }],
    ['only spaces, sent as none', '   ', { description: null }],
    ['the same text', 'Reunião inicial', null],
  ])('description: %s', (_, typed, patch) => expect(descriptionPatch(typed, step)).toEqual(patch))

  it('description: spaces over no description send nothing', () => {
    expect(descriptionPatch('  ', { description: null })).toBeNull()
  })

  it.each([
    [3, null],
    [5, { weight: 5 }],
  ])('weight %s', (w, patch) => expect(weightPatch(w, step)).toEqual(patch))

  it.each([
    ['doing', null],
    ['done', { status: 'done' }],
  ] as const)('status %s', (s, patch) => expect(statusPatch(s, step)).toEqual(patch))

  it.each([
    ['a new start', 'start_date', new Date(2024, 2, 12, 15, 40), { start_date: '2024-03-12' }],
    ['the same start again', 'start_date', new Date(2024, 2, 10), null],
    ['a cleared start', 'start_date', null, null],
    ['a first end on a step without one', 'end_date', new Date(2024, 3, 1), { end_date: '2024-04-01' }],
  ] as const)('dates: %s', (_, field, picked, patch) => {
    const s = field === 'end_date' ? { ...step, end_date: null } : step
    expect(datePatch(field, picked, s)).toEqual(patch)
  })

  it('limits each picker by the other planned date', () => {
    expect(dateLimits(step)).toEqual({ maxStart: new Date(2024, 2, 20), minEnd: new Date(2024, 2, 10) })
    expect(dateLimits({ start_date: null, end_date: null })).toEqual({ maxStart: null, minEnd: null })
  })
})

describe('typedDateProblem', () => {
  const end = new Date(2024, 2, 20)
  const start = new Date(2024, 2, 10)
  it.each([
    ['an empty field', '', {}, null],
    ['a date in range', '15/03/2024', { max: end }, null],
    ['the limit itself', '20/03/2024', { max: end }, null],
    ['letters', 'amanhã', {}, 'Data inválida: use dia/mês/ano, como 05/03/2024.'],
    ['the 31st of a February', '31/02/2027', {}, 'Data inexistente: fevereiro de 2027 tem 28 dias.'],
    ['the 29th of February out of a leap year', '29/02/2027', {}, 'Data inexistente: fevereiro de 2027 tem 28 dias.'],
    ['the 29th of February of a leap year', '29/02/2028', {}, null],
    ['the 31st of a thirty-day month', '31/04/2027', {}, 'Data inexistente: abril de 2027 tem 30 dias.'],
    ['day zero', '00/05/2027', {}, 'Data inexistente: maio de 2027 tem 31 dias.'],
    ['a thirteenth month', '12/13/2027', {}, 'Data inexistente: não há mês 13.'],
    ['a two-digit year', '05/03/24', {}, 'Data inválida: use dia/mês/ano, como 05/03/2024.'],
    ['year 0000', '05/03/0000', {}, 'Data inválida: use dia/mês/ano, como 05/03/2024.'],
    [
      'an end in year 26, before a start in 2024',
      '05/03/0026',
      { min: start },
      'O fim não pode ser antes do início (10/03/2024).',
    ],
    ['a start in year 26, before the end', '05/03/0026', { max: end }, null],
    [
      'a start in year 9999, after an end in year 26',
      '05/03/9999',
      { max: new Date(2024, 2, 20) },
      'O início não pode ser depois do fim (20/03/2024).',
    ],
    ['a start after the end', '21/03/2024', { max: end }, 'O início não pode ser depois do fim (20/03/2024).'],
    ['an end before the start', '09/03/2024', { min: start }, 'O fim não pode ser antes do início (10/03/2024).'],
  ])('%s', (_, text, limits, problem) => {
    expect(typedDateProblem(text, limits)).toBe(problem)
  })
})

describe('typed years', () => {
  it.each([
    ['05/03/0026', [26, 2, 5]],
    ['29/02/0004', [4, 1, 29]],
    ['31/12/9999', [9999, 11, 31]],
  ])('reads %s with the year as typed', (text, ymd) => {
    const date = readTypedDate(text)!
    expect([date.getFullYear(), date.getMonth(), date.getDate()]).toEqual(ymd)
    expect(shownDate(date)).toBe(text)
  })

  const now = new Date(2026, 4, 10, 15, 0)
  it.each([
    [new Date(2076, 4, 10), false],
    [new Date(2076, 4, 11), true],
    [new Date(1976, 4, 10), false],
    [new Date(1976, 4, 9), true],
    [new Date(3026, 2, 5), true],
  ])('%s is more than 50 years from 10/05/2026: %s', (date, far) => expect(isFarFromToday(date, now)).toBe(far))
})
