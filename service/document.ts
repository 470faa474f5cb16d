// The data document in local storage: loading with normalisation, the seeded
// administrator and the conversion of clear-text passwords; saving it whole.
//
// The last text read or written is kept with the document parsed from it. A
// load reads the stored text afresh and reuses that document only when the
// text is the same, so an outside change of storage is always seen.
import { serializeDb, type RecordTexts } from './serialize'
import type { MockDb, StorageLike, User } from './types'
import { timestamp } from './values'

export const DOC_KEY = 'quadrilo:mock:v4'
/** Where a stored text that could not be read is kept before a save replaces it. */
export const UNREADABLE_KEY = 'quadrilo:mock:v4:unreadable'
export const SEED_ADMIN_ID = '00000000-0000-4000-8000-000000000001'

export interface LoadedDb {
  db: MockDb
  /** Stored text that could not be read whole; kept aside before the first save. */
  unreadable: string | null
}

export interface DocumentDeps {
  storage: StorageLike
  now: () => Date
  /** Hash of the initial administrator password (computed once, then reused). */
  adminHash: () => Promise<string>
  hashPassword: (password: string) => Promise<string>
}

export interface DocumentStore {
  loadDb(): Promise<LoadedDb>
  saveDb(loaded: LoadedDb): void
  /** The record changed: its text must be rebuilt at the next save. */
  touch(record: object): void
  /** Drop the kept document (after a failed change). */
  forget(): void
}

function isObject(v: unknown): v is Record<string, unknown> {
  return typeof v === 'object' && v !== null && !Array.isArray(v)
}

/** The stored lists, with anything that is not a list of records left out. */
function normalize(parsed: Record<string, unknown>): { db: MockDb; lossy: boolean } {
  let lossy = false
  const list = (key: string): any[] => {
    const v = parsed[key]
    if (v === undefined || v === null) return []
    if (!Array.isArray(v)) {
      lossy = true
      return []
    }
    const records = v.filter(isObject)
    if (records.length !== v.length) lossy = true
    return records
  }
  const withSteps = (records: any[]) => {
    for (const r of records) {
      if (Array.isArray(r.steps)) {
        const steps = r.steps.filter(isObject)
        if (steps.length !== r.steps.length) {
          lossy = true
          r.steps = steps
        }
      } else {
        if (r.steps !== undefined && r.steps !== null) lossy = true
        r.steps = []
      }
    }
    return records
  }
  const db: MockDb = {
    users: list('users'),
    clients: list('clients'),
    templates: withSteps(list('templates')),
    projects: withSteps(list('projects')),
  }
  return { db, lossy }
}

export function createDocumentStore(deps: DocumentDeps): DocumentStore {
  const { storage } = deps
  let kept: { text: string; db: MockDb } | null = null
  let texts: RecordTexts = new WeakMap()

  async function seededAdmin(): Promise<User> {
    return {
      id: SEED_ADMIN_ID,
      username: 'admin',
      password_hash: await deps.adminHash(),
      role: 'admin',
      created_at: timestamp(deps.now()),
    }
  }

  /** Clear-text passwords of older documents become hashes. */
  async function convertPasswords(users: User[]): Promise<boolean> {
    let changed = false
    for (const u of users as (User & { password?: unknown })[]) {
      if (!('password' in u)) continue
      const hasHash = typeof u.password_hash === 'string' && u.password_hash !== ''
      if (!hasHash && typeof u.password === 'string') u.password_hash = await deps.hashPassword(u.password)
      // A clear-text password never stays stored, also beside a hash.
      delete u.password
      changed = true
    }
    return changed
  }

  function saveDb(loaded: LoadedDb): void {
    const text = serializeDb(loaded.db, texts)
    if (loaded.unreadable !== null) {
      const before = storage.getItem(UNREADABLE_KEY)
      storage.setItem(UNREADABLE_KEY, loaded.unreadable)
      try {
        storage.setItem(DOC_KEY, text)
      } catch (e) {
        if (before === null) storage.removeItem(UNREADABLE_KEY)
        else storage.setItem(UNREADABLE_KEY, before)
        throw e
      }
      console.warn(`[quadrilo] documento ilegível substituído; o texto anterior foi guardado em "${UNREADABLE_KEY}"`)
      loaded.unreadable = null
    } else {
      storage.setItem(DOC_KEY, text)
    }
    kept = { text, db: loaded.db }
  }

  async function loadDb(): Promise<LoadedDb> {
    const text = storage.getItem(DOC_KEY)
    if (kept && text === kept.text) return { db: kept.db, unreadable: null }
    kept = null
    texts = new WeakMap()
    let db: MockDb = { users: [], clients: [], templates: [], projects: [] }
    let unreadable: string | null = null
    if (text !== null && text !== '') {
      let parsed: unknown
      try {
        parsed = JSON.parse(text)
      } catch {
        parsed = undefined
      }
      if (isObject(parsed)) {
        const n = normalize(parsed)
        db = n.db
        if (n.lossy) unreadable = text
      } else {
        unreadable = text
      }
    }
    const seeded = db.users.length === 0
    if (seeded) db.users = [await seededAdmin()]
    const loaded: LoadedDb = { db, unreadable }
    if (await convertPasswords(db.users)) saveDb(loaded)
    else if (!seeded && unreadable === null && text !== null) kept = { text, db }
    return loaded
  }

  return {
    loadDb,
    saveDb,
    touch: (record) => void texts.delete(record),
    forget: () => {
      kept = null
    },
  }
}
