// Fixtures for the data service tests: an in-memory storage that can be made
// to refuse writes, and a service over it answering without delay.
import { DOC_KEY } from './document'
import { createDataService } from './index'
import { createOperations, type OperationName } from './operations'
import { createRuntime } from './runtime'
import type { DataService, DataServiceOptions, NewUserInput, StorageLike } from './types'

export const ADMIN_PASSWORD = 'kiwiq'
export const FAST_HASH = 1000

export interface MemoryStorage extends StorageLike {
  data: Map<string, string>
  /** When set, every setItem throws this error. */
  failWrites: Error | null
  writes: number
  /** Characters of keys and values the storage holds at most, as a browser's quota; none by default. */
  quota: number
}

/** Characters of all keys and values, as a browser counts them against its quota. */
export function storedChars(data: Map<string, string>): number {
  let n = 0
  for (const [k, v] of data) n += k.length + v.length
  return n
}

export function memoryStorage(initial: Record<string, string> = {}, quota = Infinity): MemoryStorage {
  const data = new Map(Object.entries(initial))
  const s: MemoryStorage = {
    data,
    failWrites: null,
    writes: 0,
    quota,
    getItem: (key) => data.get(key) ?? null,
    setItem(key, value) {
      if (s.failWrites) throw s.failWrites
      const text = String(value)
      const old = data.get(key)
      const after = storedChars(data) - (old === undefined ? 0 : key.length + old.length) + key.length + text.length
      if (after > s.quota)
        throw new DOMException(`Setting the value of '${key}' exceeded the quota.`, 'QuotaExceededError')
      s.writes += 1
      data.set(key, text)
    },
    removeItem: (key) => void data.delete(key),
    get length() {
      return data.size
    },
    key: (index) => [...data.keys()][index] ?? null,
  }
  return s
}

export interface Fixture {
  service: DataService
  storage: MemoryStorage
}

export function makeService(options: DataServiceOptions = {}, storage = memoryStorage()): Fixture {
  const service = createDataService({
    storage,
    adminPassword: ADMIN_PASSWORD,
    latencyMs: 0,
    hashIterations: FAST_HASH,
    ...options,
  })
  return { service, storage }
}

/** Every operation's name, read from the object the service is built of. */
export const OPERATION_NAMES = Object.keys(
  createOperations(createRuntime({ storage: memoryStorage(), adminPassword: ADMIN_PASSWORD, latencyMs: 0 })),
).sort() as OperationName[]

export async function signInAdmin(service: DataService): Promise<string> {
  const { token } = await service.login({ username: 'admin', password: ADMIN_PASSWORD })
  service.saveToken(token)
  return token
}

/** Creates an account (an administrator must be signed in) and gives its token, not stored. */
export async function makeUser(service: DataService, input: Partial<NewUserInput> & { username: string }) {
  const password = input.password ?? 'senha-longa-1'
  const user = await service.createUser({ role: 'user', ...input, password })
  const { token } = await service.login({ username: user.username, password })
  return { user, token, password }
}

/** A service with the seeded administrator signed in. */
export async function signedInAdmin(options: DataServiceOptions = {}): Promise<Fixture> {
  const fx = makeService(options)
  await signInAdmin(fx.service)
  return fx
}

/** An administrator signed in, plus a common user whose token can be swapped in. */
export async function adminAndUser(options: DataServiceOptions = {}) {
  const fx = makeService(options)
  const adminToken = await signInAdmin(fx.service)
  const common = await makeUser(fx.service, { username: 'maria' })
  return { ...fx, adminToken, userToken: common.token, user: common.user }
}

export const DOC = DOC_KEY

export function storedDoc(storage: MemoryStorage): any {
  const text = storage.data.get(DOC)
  return text === undefined ? undefined : JSON.parse(text)
}

/** Runs a promise that must fail and gives its message. */
export async function failure(p: Promise<unknown>): Promise<string> {
  try {
    await p
  } catch (e) {
    if (e instanceof Error) return e.message
    throw e
  }
  throw new Error('expected a failure')
}
