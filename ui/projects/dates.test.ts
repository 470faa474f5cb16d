import { afterAll, describe, expect, it } from 'vitest'
import type { StepStatus } from '../../service/types'
import { DAY_MS, calendarDate, daysBetween, deadlineLevel, formatDayMonth, parseIsoDate, toIsoDate } from './dates'

// Sao Paulo had daylight saving until 2019: on 2018-11-04 the day was 23 hours
// long and on 2018-02-18 it was 25. Running under it shows the day counts stay
// whole. Set before the tables below build their dates.
const savedTz = process.env.TZ
process.env.TZ = 'America/Sao_Paulo'
afterAll(() => {
  process.env.TZ = savedTz
})

const local = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min)

describe('parseIsoDate', () => {
  it.each([
    ['2024-03-05', local(2024, 3, 5)],
    ['2024-02-30', local(2024, 3, 1)],
    ['2024-13-01', local(2025, 1, 1)],
    ['2024-03-05-extra', local(2024, 3, 5)],
    ['2018-11-04', local(2018, 11, 4)],
  ])('reads %s as a local midnight', (text, date) => {
    expect(parseIsoDate(text)?.getTime()).toBe(date.getTime())
  })

  it.each([null, undefined, '', '2024-00-10', '2024-03', 'abc', '2024-03-xx', '0-01-01'])('gives null for %j', (text) =>
    expect(parseIsoDate(text)).toBeNull(),
  )
})

describe('toIsoDate', () => {
  it.each([
    [local(2024, 3, 5, 15, 40), '2024-03-05'],
    [local(2024, 12, 31, 23, 59), '2024-12-31'],
    [local(987, 1, 2), '0987-01-02'],
    [null, null],
    [new Date(NaN), null],
  ])('writes %s as %s', (date, text) => expect(toIsoDate(date)).toBe(text))

  it('round-trips with parseIsoDate', () => {
    expect(toIsoDate(parseIsoDate('2018-11-04'))).toBe('2018-11-04')
  })
})

describe('daysBetween', () => {
  it.each([
    ['2024-03-10', '2024-03-12', 2],
    ['2024-03-12', '2024-03-10', -2],
    ['2024-03-10', '2024-03-10', 0],
    ['', '2024-03-10', 0],
    ['2024-03-10', 'abc', 0],
    ['2018-11-03', '2018-11-05', 2], // over the 23-hour day
    ['2018-02-17', '2018-02-19', 2], // over the 25-hour day
    ['2024-02-28', '2024-03-01', 2],
  ])('from %s to %s is %i', (from, to, days) => expect(daysBetween(from, to)).toBe(days))

  it('knows a day is 86 400 000 ms', () => expect(DAY_MS).toBe(86_400_000))
})

describe('formatDayMonth', () => {
  it.each([
    ['2024-03-05', '05/03'],
    ['2024-12-25', '25/12'],
    [null, ''],
    ['', ''],
    ['nada', ''],
  ])('labels %j as %j', (text, label) => expect(formatDayMonth(text)).toBe(label))
})

describe('deadlineLevel', () => {
  const step = (status: StepStatus, start: string | null, end: string | null) => ({
    status,
    start_date: start,
    end_date: end,
  })
  const tenDays = step('todo', '2024-03-10', '2024-03-20')

  it.each([
    [local(2024, 3, 1), 'none'],
    [local(2024, 3, 10, 23), 'none'],
    [local(2024, 3, 11), 'green'],
    [local(2024, 3, 13), 'yellow'],
    [local(2024, 3, 16, 11, 59), 'yellow'],
    [local(2024, 3, 16, 12), 'red'],
    [local(2024, 3, 25), 'red'],
  ])('a ten-day step at %s is %s', (now, level) => {
    expect(deadlineLevel(tenDays, now)).toBe(level)
    expect(deadlineLevel({ ...tenDays, status: 'doing' }, now)).toBe(level)
  })

  it.each([
    ['a done step', step('done', '2024-03-10', '2024-03-20')],
    ['a step without a start', step('todo', null, '2024-03-20')],
    ['a step without an end', step('doing', '2024-03-10', '')],
    ['a step with an unreadable date', step('todo', 'x', '2024-03-20')],
  ])('%s is always none', (_, s) => {
    for (const now of [local(2024, 3, 1), local(2024, 3, 15), local(2025, 1, 1)])
      expect(deadlineLevel(s, now)).toBe('none')
  })

  it.each([
    ['one-day', '2024-03-10', '2024-03-10'],
    ['reversed', '2024-03-12', '2024-03-10'],
  ])('a %s step turns red at its end day', (_, start, end) => {
    const s = step('todo', start, end)
    expect(deadlineLevel(s, local(2024, 3, 9, 23, 59))).toBe('none')
    expect(deadlineLevel(s, local(2024, 3, 10))).toBe('red')
  })

  it('reads the clock when no instant is given', () => {
    expect(deadlineLevel(step('todo', '2000-01-01', '2000-01-02'))).toBe('red')
  })
})

describe('the calendar runs from year 1 to year 9999', () => {
  it.each([
    ['0001-01-01', [1, 0, 1]],
    ['0026-03-05', [26, 2, 5]],
    ['0099-12-31', [99, 11, 31]],
    ['9999-12-31', [9999, 11, 31]],
  ])('reads %s as that year, and writes it back', (text, [y, m, d]) => {
    const date = parseIsoDate(text)!
    expect([date.getFullYear(), date.getMonth(), date.getDate(), date.getHours()]).toEqual([y, m, d, 0])
    expect(toIsoDate(date)).toBe(text)
  })

  it.each(['10000-01-01', '9999-12-32', '0000-12-31'])('does not read %s', (text) =>
    expect(parseIsoDate(text)).toBeNull(),
  )

  it.each([
    [calendarDate(10000, 0, 1), null],
    [calendarDate(0, 11, 31), null],
    [calendarDate(1, 0, 1), '0001-01-01'],
  ])('writes %s as %s', (date, text) => expect(toIsoDate(date)).toBe(text))

  it('counts days across the first century', () => {
    expect(daysBetween('0001-01-01', '0101-01-01')).toBe(36_524)
    expect(formatDayMonth('0004-02-29')).toBe('29/02')
  })
})
