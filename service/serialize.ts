// Compact JSON text of the whole document: its four lists in their fixed
// order, built afresh at each save. No text of a record is kept between saves:
// at 10 000 steps such texts are a second whole copy of the document, and in
// the web view's engine one JSON.stringify of the document takes about as long
// as joining kept texts did.
import type { MockDb } from './types'

export function serializeDb(db: MockDb): string {
  const { users, clients, templates, projects } = db
  return JSON.stringify({ users, clients, templates, projects })
}
