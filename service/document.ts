// The data document in local storage: loading with repair (repair.ts), the
// seeded administrator and the conversion of clear-text passwords; saving it
// whole. A stored text that loading could not take whole (it does not parse,
// or the load repaired or left out part of it) is copied aside before the
// first save replaces it, and the user is told once.
//
// The last text read or written is kept with the document parsed from it. A
// load reads the stored text afresh and reuses that document only when the
// text is the same, so an outside change of storage is always seen.
import { isQuotaError, NO_ROOM, noRoomForCopies, otherKeysBytes, QUOTA_BYTES, storedBytes } from './capacity'
import { serializeDb } from './serialize'
import { freshIdSource } from './freshIds'
import { idsOf, isObject, readDocument, repairIdentity } from './repair'
import type { MockDb, StorageLike, User } from './types'
import { timestamp } from './values'

export const DOC_KEY = 'quadrilo:mock:v4'
/**
 * A stored text that could not be read whole is copied, before a save replaces
 * it, under a key of its own: this prefix, a colon and the time of the save.
 * No copy ever replaces an earlier one.
 */
export const UNREADABLE_PREFIX = 'quadrilo:mock:v4:unreadable'
export const SEED_ADMIN_ID = '00000000-0000-4000-8000-000000000001'

export const NO_ROOM_FOR_COPY =
  'Não foi possível salvar: não há espaço para guardar uma cópia dos dados ilegíveis ao lado dos novos dados. ' +
  'Nada foi alterado; os dados ilegíveis continuam guardados como estavam.'

/** Why a stored text was kept aside: it did not parse, or the load repaired part of it. */
export type CopyReason = 'unreadable' | 'repaired'

/** A stored text kept aside by a save, and why. */
export interface KeptCopy {
  key: string
  reason: CopyReason
}

export const KEPT_COPY_SUMMARY = 'Dados reparados'
export const KEPT_COPY_DETAIL: Record<CopyReason, string> = {
  repaired: 'Alguns dados guardados estavam danificados e foram reparados. Uma cópia dos dados originais foi guardada.',
  unreadable:
    'Os dados guardados não puderam ser lidos e foram substituídos. Uma cópia dos dados originais foi guardada.',
}

export interface LoadedDb {
  db: MockDb
  /** Stored text that could not be read whole; kept aside before the first save. */
  unreadable: string | null
  /** Why it could not (set whenever `unreadable` is). */
  reason?: CopyReason
}

export interface DocumentDeps {
  storage: StorageLike
  now: () => Date
  /** Hash of the initial administrator password (computed once, then reused). */
  adminHash: () => Promise<string>
  hashPassword: (password: string) => Promise<string>
  /** Told each time a save has kept a stored text aside. */
  onCopyKept?: (copy: KeptCopy) => void
}

export interface DocumentStore {
  loadDb(): Promise<LoadedDb>
  saveDb(loaded: LoadedDb): void
  /** Drop the kept document (after a failed change). */
  forget(): void
  /** Bytes the stored document takes against the storage quota, as last read or written. */
  bytes(): number | null
  /**
   * Whether nothing this page holds is older than `stored` (the text stored
   * now): it is the text this page last read or wrote, or this page has read
   * none yet.
   */
  upToDateWith(stored: string | null): boolean
}

/** An account someone can sign in to: it has an id, a user name and a password hash. */
function isUsable(u: Partial<User>): boolean {
  const text = (v: unknown) => typeof v === 'string' && v !== ''
  return text(u.id) && text(u.username) && text(u.password_hash)
}

/** The seeded administrator's fixed id, or the next fixed one when a stored record holds it. */
function seedId(users: readonly User[]): string {
  for (let n = 1; ; n++) {
    const id = `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`
    if (!users.some((u) => u.id === id)) return id
  }
}

export function createDocumentStore(deps: DocumentDeps): DocumentStore {
  const { storage } = deps
  let kept: { text: string; db: MockDb; unreadable: string | null; reason?: CopyReason } | null = null
  let bytes: number | null = null
  // The text last read or written (null: nothing was stored); undefined before the first read.
  let seen: string | null | undefined

  async function seededAdmin(users: readonly User[]): Promise<User> {
    return {
      id: seedId(users),
      username: 'admin',
      password_hash: await deps.adminHash(),
      role: 'admin',
      created_at: timestamp(deps.now()),
    }
  }

  /** Clear-text passwords of older documents become hashes. */
  async function convertPasswords(users: User[], hashes: Map<string, string>): Promise<boolean> {
    let changed = false
    for (const u of users as (User & { password?: unknown })[]) {
      if (!('password' in u)) continue
      const hasHash = typeof u.password_hash === 'string' && u.password_hash !== ''
      if (!hasHash && typeof u.password === 'string') {
        u.password_hash = await deps.hashPassword(u.password)
        hashes.set(u.password, u.password_hash)
      }
      // A clear-text password never stays stored, also beside a hash.
      delete u.password
      changed = true
    }
    return changed
  }

  /**
   * The stored text to keep aside, without the clear-text passwords the load
   * converted: each becomes a hash, as in the document saved beside it, so a
   * kept copy never holds a password the conversion took out of storage.
   */
  async function copyWithoutPasswords(text: string, hashes: Map<string, string>): Promise<string> {
    let parsed: unknown
    try {
      parsed = JSON.parse(text)
    } catch {
      return text
    }
    const users = isObject(parsed) && Array.isArray(parsed.users) ? parsed.users : []
    const clear = users.filter((u): u is Record<string, unknown> => isObject(u) && 'password' in u)
    if (clear.length === 0) return text
    for (const u of clear) {
      const hasHash = typeof u.password_hash === 'string' && u.password_hash !== ''
      if (!hasHash && typeof u.password === 'string')
        u.password_hash = hashes.get(u.password) ?? (await deps.hashPassword(u.password))
      delete u.password
    }
    return JSON.stringify(parsed)
  }

  /** A key no earlier copy uses. */
  function freeCopyKey(): string {
    const base = `${UNREADABLE_PREFIX}:${timestamp(deps.now())}`
    let key = base
    for (let n = 2; storage.getItem(key) !== null; n++) key = `${base}:${n}`
    return key
  }

  function saveDb(loaded: LoadedDb): void {
    const text = serializeDb(loaded.db)
    if (loaded.unreadable !== null) {
      const copyKey = freeCopyKey()
      try {
        storage.setItem(copyKey, loaded.unreadable)
        storage.setItem(DOC_KEY, text)
      } catch (e) {
        // Most often the quota: the copy and the new document do not fit
        // together. The stored text stays as it was, and so does every copy.
        storage.removeItem(copyKey)
        throw new Error(NO_ROOM_FOR_COPY, { cause: e })
      }
      const reason = loaded.reason ?? 'unreadable'
      console.warn(
        reason === 'repaired'
          ? `[quadrilo] documento reparado ao ser lido; o texto anterior foi guardado em "${copyKey}"`
          : `[quadrilo] documento ilegível substituído; o texto anterior foi guardado em "${copyKey}"`,
      )
      loaded.unreadable = null
      delete loaded.reason
      deps.onCopyKept?.({ key: copyKey, reason })
    } else {
      try {
        storage.setItem(DOC_KEY, text)
      } catch (e) {
        if (!isQuotaError(e)) throw e
        // Kept copies may be what fills the room: deleting projects would not help then.
        const { copies } = otherKeysBytes(storage, DOC_KEY, UNREADABLE_PREFIX)
        throw new Error(copies > 0 ? noRoomForCopies(copies / QUOTA_BYTES) : NO_ROOM, { cause: e })
      }
    }
    kept = { text, db: loaded.db, unreadable: null }
    seen = text
    bytes = storedBytes(DOC_KEY, text)
  }

  async function loadDb(): Promise<LoadedDb> {
    const text = storage.getItem(DOC_KEY)
    seen = text
    if (kept && text === kept.text) return { db: kept.db, unreadable: kept.unreadable, reason: kept.reason }
    kept = null
    bytes = text === null ? null : storedBytes(DOC_KEY, text)
    let db: MockDb = { users: [], clients: [], templates: [], projects: [] }
    let reason: CopyReason | undefined
    if (text !== null && text !== '') {
      let parsed: unknown
      try {
        parsed = JSON.parse(text)
      } catch {
        parsed = undefined
      }
      if (isObject(parsed)) {
        const read = readDocument(parsed)
        db = read.db
        if (read.repaired) reason = 'repaired'
      } else {
        reason = 'unreadable'
      }
    }
    const hashes = new Map<string, string>()
    const converted = await convertPasswords(db.users, hashes)
    // Records nobody can sign in to are dropped; the text keeps them aside.
    const usable = db.users.filter(isUsable)
    if (usable.length !== db.users.length) {
      db.users = usable
      reason ??= 'repaired'
    }
    if (
      repairIdentity(
        db,
        freshIdSource(text ?? '', () => idsOf(db)),
      )
    )
      reason ??= 'repaired'
    // Somebody must always be able to get in and administer.
    // Without one, the account named "admin" is the administrator again (its
    // role was changed by hand); only where there is none is one seeded.
    let seeded = false
    if (!db.users.some((u) => u.role === 'admin')) {
      const named = db.users.find((u) => u.username === 'admin')
      if (named) {
        named.role = 'admin'
        reason ??= 'repaired'
      } else {
        db.users.push(await seededAdmin(db.users))
        seeded = true
      }
    }
    const copy = reason && text !== null && converted ? await copyWithoutPasswords(text, hashes) : text
    const loaded: LoadedDb = reason ? { db, unreadable: copy, reason } : { db, unreadable: null }
    if (converted) saveDb(loaded)
    // A repaired document is kept too: its fresh ids are made from the text,
    // so reading it again would give the same.
    else if (!seeded && text !== null) kept = { text, db, unreadable: loaded.unreadable, reason }
    return loaded
  }

  return {
    loadDb,
    saveDb,
    forget: () => {
      kept = null
    },
    bytes: () => bytes,
    upToDateWith: (stored) => seen === undefined || seen === stored,
  }
}
