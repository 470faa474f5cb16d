// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { newId, normalizeWeight, timestamp, trimOrNull } from './values'

describe('newId', () => {
  it('gives distinct lower-case version-4 UUIDs', () => {
    const ids = Array.from({ length: 200 }, newId)
    for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/)
    expect(new Set(ids).size).toBe(ids.length)
  })
})

describe('normalizeWeight', () => {
  it.each([
    [undefined, 1],
    [null, 1],
    [0, 1],
    [-3, 1],
    [1, 1],
    [2.5, 3],
    [4.4, 4],
    [4.5, 5],
    [5.6, 5],
    [9, 5],
    [Number.NaN, 1],
    ['abc' as unknown as number, 1],
  ])('%s gives %s', (value, expected) => {
    expect(normalizeWeight(value)).toBe(expected)
  })
})

describe('trimOrNull', () => {
  it.each([
    [undefined, null],
    [null, null],
    ['', null],
    ['   ', null],
    ['\t\n\u00a0\ufeff\u2028\u2029\u3000 ', null],
    ['  a b\nc \r\n', 'a b\nc'],
    ['x', 'x'],
  ])('%j gives %j', (value, expected) => {
    expect(trimOrNull(value)).toBe(expected)
  })
})

describe('timestamp', () => {
  it('is ISO 8601 UTC with three digits of milliseconds', () => {
    expect(timestamp(new Date(Date.UTC(2026, 0, 2, 3, 4, 5, 6)))).toBe('2026-01-02T03:04:05.006Z')
  })
})
