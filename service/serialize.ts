// Compact JSON text of the whole document. Each record's text is kept while
// the record is unchanged, so a save re-serialises only what an operation
// touched; the result is the same text as JSON.stringify of the document.
import type { MockDb } from './types'

export type RecordTexts = WeakMap<object, string>

function listText(list: readonly object[], texts: RecordTexts): string {
  const parts = new Array<string>(list.length)
  for (let i = 0; i < list.length; i++) {
    const record = list[i]
    let t = texts.get(record)
    if (t === undefined) {
      t = JSON.stringify(record)
      texts.set(record, t)
    }
    parts[i] = t
  }
  return `[${parts.join(',')}]`
}

export function serializeDb(db: MockDb, texts: RecordTexts): string {
  return (
    `{"users":${listText(db.users, texts)},"clients":${listText(db.clients, texts)},` +
    `"templates":${listText(db.templates, texts)},"projects":${listText(db.projects, texts)}}`
  )
}
