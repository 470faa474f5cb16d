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
  /** Records the count after a save. */
  setVersion(version: number): Promise<void>
}

/** The Web Lock every save of the document is made under. */
export const LOCK_NAME = 'quadrilo:mock:v4'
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
    async setVersion(version) {
      try {
        // The count only has to agree between open pages, not to outlive a
        // crash: the store need not wait for the disk before answering.
        const t = (await database()).transaction(STORE, 'readwrite', { durability: 'relaxed' })
        t.objectStore(STORE).put(version, VERSION_KEY)
        // Only a committed count is what the next page to take the lock reads.
        await new Promise<void>((resolve, reject) => {
          t.oncomplete = () => resolve()
          t.onerror = t.onabort = () => reject(t.error)
        })
      } catch (e) {
        console.warn('[quadrilo] contagem de gravações indisponível', e)
      }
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
    setVersion: async (v) => {
      version = v
    },
  }
}
