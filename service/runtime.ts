// What every operation runs on: the serial queue around load → guard → check →
// change → save, the delivery delay after it, and the guards.
import { otherKeysBytes, storageUse, type StorageUse } from './capacity'
import { createDocumentStore, DOC_KEY, UNREADABLE_PREFIX, type KeptCopy, type LoadedDb } from './document'
import { browserCrossPageGuard } from './crossPage'
import { fail } from './errors'
import { requireAdmin, requireUser } from './guards'
import { DEFAULT_HASH_ITERATIONS, hashPassword, unknownUserHash } from './passwords'
import { noteAnswer, timed } from './profile'
import { createSerialQueue } from './serialQueue'
import { createSettling } from './settling'
import { createTokenSigner, type TokenSigner } from './tokens'
import type { DataServiceOptions, MockDb, StorageEventSource, StorageLike, User } from './types'

const DEFAULT_ADMIN_PASSWORD = 'kiwiq'

export const CHANGED_ELSEWHERE = 'Os dados foram alterados em outra janela. Recarregue a página.'
const DEFAULT_LATENCY_MS = 80

/** One operation's view of the loaded document. */
export interface Tx {
  db: MockDb
  requireUser(): Promise<User>
  requireAdmin(): Promise<User>
}

export interface Runtime {
  storage: StorageLike
  now(): Date
  signer: TokenSigner
  hashPassword(password: string): Promise<string>
  /** What a password is checked against when no account has the given name (same cost as new hashes). */
  unknownUserHash: string
  /** Another page has written the document since this one loaded. */
  changedElsewhere(): boolean
  onChangedElsewhere(listener: () => void): () => void
  /** How much of the storage quota the document takes, once it has been read. */
  storageUse(): StorageUse | null
  onStorageUse(listener: (use: StorageUse) => void): () => void
  /** The stored text a save last kept aside (damaged or unreadable data), if any. */
  keptCopy(): KeptCopy | null
  onKeptCopy(listener: (copy: KeptCopy) => void): () => void
  /** Calls the listener with the message each time an access guard refuses the caller. */
  onAccessRefused(listener: (message: string) => void): () => void
  /** A reading operation: never writes (apart from the load's own conversion). */
  read<T>(body: (tx: Tx) => T | Promise<T>): Promise<T>
  /** A changing operation: saves the document exactly once when the body succeeds. */
  write<T>(body: (tx: Tx) => T | Promise<T>): Promise<T>
  /**
   * Resolves once every operation called so far has been answered (a write
   * once its document is saved), and so has every one their answers started.
   */
  whenSettled(): Promise<void>
}

function defaultStorage(): StorageLike {
  const s = (globalThis as { localStorage?: StorageLike }).localStorage
  if (!s) throw new Error('localStorage indisponível')
  return s
}

function defaultStorageEvents(): StorageEventSource | null {
  const w = (globalThis as { window?: StorageEventSource }).window
  return w && typeof w.addEventListener === 'function' ? w : null
}

// The host hands the password setting over once, on its bridge object; it is
// taken from there at the first look and removed, so no script of the page
// can read it later. Data services made afterwards in the same page get it
// from here.
let handedOver: string | undefined

function defaultAdminPassword(): string {
  const bridge = (globalThis as { window?: Window }).window?.__OBRIVO__
  if (bridge && 'adminPassword' in bridge) {
    const p = bridge.adminPassword
    if (typeof p === 'string' && p !== '') handedOver = p
    try {
      delete bridge.adminPassword
    } catch {
      // A bridge that will not give it up keeps it; the setting still counts.
    }
  }
  return handedOver ?? DEFAULT_ADMIN_PASSWORD
}

export function createRuntime(options: DataServiceOptions = {}): Runtime {
  const storage = options.storage ?? defaultStorage()
  const storageEvents = options.storageEvents ?? (options.storage ? null : defaultStorageEvents())
  const guard = options.crossPage !== undefined ? options.crossPage : options.storage ? null : browserCrossPageGuard()
  const adminPassword = options.adminPassword ?? defaultAdminPassword()
  const latencyMs = options.latencyMs ?? DEFAULT_LATENCY_MS
  const now = options.now ?? (() => new Date())
  const iterations = options.hashIterations ?? DEFAULT_HASH_ITERATIONS
  const signer = createTokenSigner(storage)
  const queue = createSerialQueue()
  const hash = (password: string) => hashPassword(password, iterations)

  // A save that kept a stored text aside is told to the page, which tells the user.
  let keptCopy: KeptCopy | null = null
  const copyListeners = new Set<(copy: KeptCopy) => void>()

  let adminHash: Promise<string> | null = null
  const docs = createDocumentStore({
    storage,
    now,
    hashPassword: hash,
    onCopyKept: (copy) => {
      keptCopy = copy
      for (const listener of [...copyListeners]) listener(copy)
    },
    adminHash: () => {
      adminHash ??= hash(adminPassword).catch((e) => {
        adminHash = null
        throw e
      })
      return adminHash
    },
  })

  // Two pages of one origin share the stored document, and a write of one
  // reaches the other's storage only later: whatever this page writes next
  // could replace the other's changes. Once another page has written a
  // document this page has not seen, this page writes nothing more and every
  // operation fails until the page is reloaded.
  //
  // Two signs tell it. Every save is made under the cross-page lock and
  // counted: a count that moved since this page last read or saved means
  // another page saved, whatever this page's view of storage holds yet (two
  // saves at the same moment: the second is refused). And the `storage`
  // event of a change this page's view has not seen (a write made outside the
  // lock, or where there is none). An event that leaves what this page holds
  // current changes nothing: this page had read nothing yet, or it already
  // holds that text (the late event of a write made before a reload, say).
  let changedElsewhere = false
  const listeners = new Set<() => void>()
  const markChangedElsewhere = () => {
    if (changedElsewhere) return
    changedElsewhere = true
    for (const listener of [...listeners]) listener()
  }
  storageEvents?.addEventListener('storage', (e) => {
    const event = e as Partial<Pick<StorageEvent, 'key' | 'storageArea'>>
    if (event.storageArea && event.storageArea !== storage) return
    if (event.key !== DOC_KEY && event.key !== null) return
    if (docs.upToDateWith(storage.getItem(DOC_KEY))) return
    markChangedElsewhere()
  })
  const refuseWhenChangedElsewhere = () => {
    if (changedElsewhere) fail(CHANGED_ELSEWHERE)
  }

  // The save count this page last read or made; undefined before its first operation.
  let seenVersion: number | undefined
  // The count a bump of this page is writing, while it does (see takeLock).
  let bumpingTo: number | null = null
  /** The save count now, after refusing when another page saved since this page last looked. */
  async function checkVersion(): Promise<number | null> {
    refuseWhenChangedElsewhere()
    const version = guard ? await guard.version() : null
    if (version === null) return null
    if (seenVersion !== undefined && version !== seenVersion) markChangedElsewhere()
    refuseWhenChangedElsewhere()
    seenVersion = version
    return version
  }
  /**
   * What a read does instead of `checkVersion` once the page has a count: it
   * looks at the count without waiting for it (in the web view the answer can
   * take longer than the operation itself), and a count that moved stops the
   * page as soon as it is known. A read changes nothing, so nothing is lost
   * meanwhile; writes always compare under the lock.
   */
  function glanceAtVersion(): void {
    refuseWhenChangedElsewhere()
    if (!guard) return
    const expected = seenVersion
    void guard.version().then((version) => {
      // A count this page is moving, or moved meanwhile (its own saves), is not news.
      if (version !== null && version !== expected && version !== bumpingTo && seenVersion === expected)
        markChangedElsewhere()
    })
  }
  const exclusive = <T>(body: () => Promise<T>): Promise<T> => (guard ? guard.exclusive(body) : body())

  // Writes this page makes one right after another (a Kanban drop stores a
  // status, then an order) run under one hold of the cross-page lock: no
  // other page can save in between, so only the first compares the save
  // count, and the count is bumped once, after the last. The caller does not
  // wait for the bump (in the web view it can take longer than the operation
  // itself); the lock is held until it is done, so no other page saves before
  // it is counted. A bump that fails is warned of: the saved changes stand,
  // and this page's next look at the count stops it.
  interface Hold {
    saves: number
    release(): void
  }
  let held: Hold | null = null
  let writesCalled = 0
  function takeLock(): Promise<Hold> {
    return new Promise<Hold>((granted, refused) => {
      exclusive(async () => {
        const version = await checkVersion()
        let release!: () => void
        const released = new Promise<void>((resolve) => (release = resolve))
        const hold: Hold = {
          saves: 0,
          release: () => {
            if (held === hold) held = null
            release()
          },
        }
        held = hold
        granted(hold)
        await released
        if (version !== null && guard && hold.saves > 0) {
          bumpingTo = version + hold.saves
          await guard.setVersion(bumpingTo)
          seenVersion = bumpingTo
          bumpingTo = null
        }
      }).catch(refused)
    })
  }

  // The share of the storage quota that everything this program stores takes
  // (the document, kept copies of unreadable data, session and theme), told
  // to listeners when it changes. The other keys are measured at the first
  // read and at each save; the document at every read.
  let use: StorageUse | null = null
  let otherBytes: number | null = null
  const useListeners = new Set<(use: StorageUse) => void>()
  const noteUse = (saved: boolean) => {
    const docBytes = docs.bytes()
    if (docBytes === null) return
    if (saved || otherBytes === null) otherBytes = otherKeysBytes(storage, DOC_KEY, UNREADABLE_PREFIX).all
    const bytes = docBytes + otherBytes
    if (bytes === use?.bytes) return
    use = storageUse(bytes)
    for (const listener of [...useListeners]) listener(use)
  }

  // A refusal by a guard tells the page that the signed-in account is gone
  // or has another role (changed by an administrator meanwhile).
  const refusalListeners = new Set<(message: string) => void>()
  const guarded = async (check: () => Promise<User>): Promise<User> => {
    try {
      return await check()
    } catch (e) {
      const message = e instanceof Error ? e.message : String(e)
      for (const listener of [...refusalListeners]) listener(message)
      throw e
    }
  }
  const txOf = (loaded: LoadedDb): Tx => ({
    db: loaded.db,
    requireUser: () => guarded(() => requireUser(loaded.db, storage, signer)),
    requireAdmin: () => guarded(() => requireAdmin(loaded.db, storage, signer)),
  })

  async function write<T>(body: (tx: Tx) => T | Promise<T>): Promise<T> {
    writesCalled++
    let result: Awaited<ReturnType<typeof body>>
    try {
      result = await queue(async () => {
        const hold = held ?? (await timed('check', takeLock))
        refuseWhenChangedElsewhere()
        const loaded = await timed('read', () => docs.loadDb())
        try {
          const r = await timed('operation', () => body(txOf(loaded)))
          timed('save', () => docs.saveDb(loaded))
          hold.saves++
          noteUse(true)
          return r
        } catch (e) {
          docs.forget()
          throw e
        }
      })
    } finally {
      // The answer leaves once the document is saved; the lock is let go,
      // and the count bumped, once no write of this page waits for it.
      if (--writesCalled === 0) held?.release()
    }
    return deliver(result)
  }

  const { answered, whenSettled } = createSettling()

  async function deliver<T>(result: T): Promise<T> {
    if (latencyMs > 0) await new Promise((resolve) => setTimeout(resolve, latencyMs))
    noteAnswer()
    return result
  }

  return {
    storage,
    now,
    signer,
    hashPassword: hash,
    unknownUserHash: unknownUserHash(iterations),
    changedElsewhere: () => changedElsewhere,
    onChangedElsewhere(listener) {
      listeners.add(listener)
      return () => void listeners.delete(listener)
    },
    storageUse: () => use,
    onStorageUse(listener) {
      useListeners.add(listener)
      return () => void useListeners.delete(listener)
    },
    keptCopy: () => keptCopy,
    onKeptCopy(listener) {
      copyListeners.add(listener)
      return () => void copyListeners.delete(listener)
    },
    onAccessRefused(listener) {
      refusalListeners.add(listener)
      return () => void refusalListeners.delete(listener)
    },
    read: (body) =>
      answered(async () => {
        const result = await queue(async () => {
          if (seenVersion === undefined) await timed('check', () => checkVersion())
          else glanceAtVersion()
          const loaded = await timed('read', () => docs.loadDb())
          noteUse(false)
          return timed('operation', () => body(txOf(loaded)))
        })
        return deliver(result)
      }),
    write: (body) => answered(() => write(body)),
    whenSettled,
  }
}
