// What keeps two pages of one origin from saving over each other: a lock that
// only one page holds at a time, and a count of the document's saves read and
// written under it. A page's view of local storage catches up with another
// page's write only some time later, so the stored text cannot tell whether
// another page saved in between; the count, kept in IndexedDB, is read the
// same by every page at once.

export interface CrossPageGuard {
  /** Runs `body` while no other page of the origin runs one. */
  exclusive<T>(body: () => Promise<T>): Promise<T>
  /** How many saves the document has had, as every page sees it now; null when it cannot be read. */
  version(): Promise<number | null>
  /**
   * Saves and counts the save in one step: when the count is still
   * `expected` (whatever it is, when undefined), runs `save` and records the
   * count one higher, giving it; gives 'moved' without saving when another
   * page saved meanwhile. When the count cannot be kept, `save` runs all the
   * same and the answer is null. An error of `save` is the answer's error.
   */
  saveCounted(expected: number | undefined, save: () => void): Promise<number | 'moved' | null>
}

const warnUncounted = (e: unknown) => console.warn('[quadrilo] contagem de gravações indisponível', e)

/** The outcome of a compare-and-set on the count `found` (already read). */
function countedSave(found: number, expected: number | undefined, save: () => void): number | 'moved' {
  if (expected !== undefined && found !== expected) return 'moved'
  save()
  return found + 1
}

const LOCK_NAME = 'quadrilo:mock:v4'
/** Where the count lives: database, object store and key. */
export const SAVE_COUNT = { database: 'quadrilo', store: 'meta', key: 'mock:v4:saves' } as const
const { database: DB_NAME, store: STORE, key: VERSION_KEY } = SAVE_COUNT

interface LockManagerLike {
  request<T>(name: string, callback: () => Promise<T>): Promise<T>
}

function request<T>(r: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result)
    r.onerror = () => reject(r.error)
  })
}

/** The guard over the browser's Web Locks and IndexedDB, or null where either is missing. */
export function browserCrossPageGuard(): CrossPageGuard | null {
  const g = globalThis as { navigator?: { locks?: LockManagerLike }; indexedDB?: IDBFactory }
  const locks = g.navigator?.locks
  const idb = g.indexedDB
  if (!locks || typeof locks.request !== 'function' || !idb) return null

  let opened: Promise<IDBDatabase> | null = null
  const database = () => {
    opened ??= (() => {
      const open = idb.open(DB_NAME, 1)
      open.onupgradeneeded = () => open.result.createObjectStore(STORE)
      return request(open)
    })().catch((e) => {
      opened = null
      throw e
    })
    return opened
  }

  return {
    exclusive: (body) => locks.request(LOCK_NAME, body),
    async version() {
      try {
        const v = await request((await database()).transaction(STORE, 'readonly').objectStore(STORE).get(VERSION_KEY))
        return typeof v === 'number' && Number.isFinite(v) ? v : 0
      } catch (e) {
        console.warn('[quadrilo] contagem de gravações indisponível', e)
        return null
      }
    },
    async saveCounted(expected, save) {
      let db: IDBDatabase
      let t: IDBTransaction
      try {
        db = await database()
        // The count only has to agree between open pages, not to outlive a
        // crash: the store need not wait for the disk before answering.
        t = db.transaction(STORE, 'readwrite', { durability: 'relaxed' })
      } catch (e) {
        warnUncounted(e)
        save()
        return null
      }
      // The count is read, compared, the document saved and the count bumped
      // inside one transaction: one answer to wait for, not two, and only a
      // committed count is what the next page to take the lock reads.
      return new Promise((resolve, reject) => {
        const store = t.objectStore(STORE)
        let outcome: number | 'moved' | undefined
        let saveError: { error: unknown } | undefined
        const get = store.get(VERSION_KEY)
        get.onsuccess = () => {
          const found = typeof get.result === 'number' && Number.isFinite(get.result) ? get.result : 0
          try {
            outcome = countedSave(found, expected, save)
          } catch (e) {
            saveError = { error: e }
            t.abort()
            return
          }
          if (outcome === 'moved') t.abort()
          else store.put(outcome, VERSION_KEY)
        }
        t.oncomplete = () => resolve(outcome ?? null)
        t.onabort = () => {
          if (saveError) reject(saveError.error)
          else if (outcome === 'moved') resolve('moved')
          else if (outcome !== undefined) {
            // Saved, but the count was not kept.
            warnUncounted(t.error)
            resolve(null)
          } else {
            // Nothing read, nothing saved: save without the count.
            warnUncounted(t.error)
            try {
              save()
              resolve(null)
            } catch (e) {
              reject(e)
            }
          }
        }
      })
    },
  }
}

/** A guard shared by pages living in one process (tests). */
export function memoryCrossPageGuard(): CrossPageGuard {
  let version = 0
  let tail: Promise<unknown> = Promise.resolve()
  return {
    exclusive<T>(body: () => Promise<T>): Promise<T> {
      const result = tail.then(body)
      tail = result.catch(() => undefined)
      return result
    },
    version: async () => version,
    saveCounted: async (expected, save) => {
      const outcome = countedSave(version, expected, save)
      if (outcome !== 'moved') version = outcome
      return outcome
    },
  }
}
