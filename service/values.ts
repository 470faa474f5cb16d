// Value rules shared by every record: ids, timestamps, weights, optional texts.

/**
 * Longest user name, in UTF-16 code units. The sign-in field takes no more, so
 * a longer name could never sign in.
 */
export const USERNAME_MAX = 64

/** A fresh lower-case version-4 UUID. */
export function newId(): string {
  const c = (globalThis as { crypto?: Crypto }).crypto
  if (c && typeof c.randomUUID === 'function') return c.randomUUID().toLowerCase()
  if (c && typeof c.getRandomValues === 'function') {
    const b = c.getRandomValues(new Uint8Array(16))
    b[6] = (b[6] & 0x0f) | 0x40
    b[8] = (b[8] & 0x3f) | 0x80
    const h = Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('')
    return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`
  }
  return 'xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx'.replace(/[xy]/g, (ch) => {
    const r = Math.floor(Math.random() * 16)
    return (ch === 'x' ? r : (r & 0x3) | 0x8).toString(16)
  })
}

/** ISO 8601 UTC date-time with exactly three digits of milliseconds. */
export function timestamp(date: Date): string {
  return date.toISOString()
}

/** A weight: integer 1 to 5; absent, null or not a number gives 1, halves round up. */
export function normalizeWeight(value?: number | null): number {
  if (value === undefined || value === null) return 1
  const n = Math.round(Number(value))
  if (Number.isNaN(n)) return 1
  return Math.min(5, Math.max(1, n))
}

/** The text without surrounding white space, or null when nothing is left. */
export function trimOrNull(value?: string | null): string | null {
  if (value === undefined || value === null) return null
  const t = String(value).trim()
  return t === '' ? null : t
}

/** Required names and titles: trimmed by the same rule, empty stays empty. */
export function trimText(value: unknown): string {
  return value === undefined || value === null ? '' : String(value).trim()
}

/**
 * A value a caller hands over to be stored, in the form the stored text will
 * give it back. Texts and null are already in that form; anything else (a
 * Date, a number that JSON writes as null, an object the caller may change
 * later) becomes its JSON form, so the document kept between operations holds
 * what a fresh read of storage would.
 */
export function asStored<T>(value: T): T {
  if (value === undefined || value === null || typeof value === 'string') return value
  const text = JSON.stringify(value)
  return text === undefined ? (undefined as T) : JSON.parse(text)
}
