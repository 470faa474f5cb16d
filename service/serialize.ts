// Compact JSON text of the whole document. Each record's text is kept while
// the record is unchanged, so a save re-serialises only what an operation
// touched; the result is the same text as JSON.stringify of the document,
// built with one join into one flat string.
import type { MockDb } from './types'

export type RecordTexts = WeakMap<object, string>

const LISTS = ['users', 'clients', 'templates', 'projects'] as const

export function serializeDb(db: MockDb, texts: RecordTexts): string {
  const parts: string[] = []
  for (const key of LISTS) {
    parts.push(key === 'users' ? '{"users":[' : `],"${key}":[`)
    const list: readonly object[] = db[key]
    for (let i = 0; i < list.length; i++) {
      const record = list[i]
      let t = texts.get(record)
      if (t === undefined) {
        t = JSON.stringify(record)
        texts.set(record, t)
      }
      if (i > 0) parts.push(',')
      parts.push(t)
    }
  }
  parts.push(']}')
  return parts.join('')
}
