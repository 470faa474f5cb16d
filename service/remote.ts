// The data service of team mode: every operation is a request to the team
// server (POST <base>/api/v1/<operation>, the arguments as a JSON array, the
// session as a bearer token), answered with the operation's result or its
// failure message. Same interface as the local service, so the stores and
// screens can use either.
import type { OperationName, Operations } from './operations'
import { createSettling } from './settling'
import type { DataService, SessionToken, StorageLike } from './types'

/** Every operation the server offers under the local service's names; the type below keeps the list whole. */
export const REMOTE_OPERATIONS = [
  'login',
  'me',
  'listProjects',
  'listCompletedProjects',
  'getProject',
  'createProject',
  'instantiateTemplate',
  'removeProject',
  'addStep',
  'updateStep',
  'removeStep',
  'reorderSteps',
  'listTemplates',
  'getTemplate',
  'createTemplate',
  'removeTemplate',
  'addTemplateStep',
  'updateTemplateStep',
  'removeTemplateStep',
  'reorderTemplateSteps',
  'listClients',
  'createClient',
  'updateClient',
  'removeClient',
  'listUsers',
  'createUser',
  'updateUserRole',
  'removeUser',
] as const satisfies readonly OperationName[]

// An operation of the local service missing from the list above fails the type check here.
type Unlisted = Exclude<OperationName, (typeof REMOTE_OPERATIONS)[number]>
const listIsWhole: [Unlisted] extends [never] ? true : Unlisted = true
void listIsWhole

/** Storage key of the session token for one server: its own per server, apart from the local session's. */
export const remoteTokenKey = (baseUrl: string) => `quadrilo:server-token:${normalizeBase(baseUrl)}`

export const UNREACHABLE = 'Não foi possível conectar ao servidor'
export const TIMED_OUT = 'O servidor não respondeu a tempo'
export const badAnswer = (status: number) => `Resposta inválida do servidor (HTTP ${status})`

// The refusals of the access guards, which the page is told about.
const ACCESS_REFUSALS = new Set(['Não autenticado', 'Apenas administradores'])

export interface RemoteServiceOptions {
  /** The server's address, e.g. "https://obrivo.example:8470" (a path prefix is kept). */
  baseUrl: string
  /** Default: the global fetch. */
  fetch?: typeof globalThis.fetch
  /** Where the session token is kept. Default: window.localStorage. */
  storage?: StorageLike
  /** How long one request may take before it fails. Default 30 000 ms. */
  timeoutMs?: number
}

export interface RemoteDataService extends DataService {
  /**
   * Ends the session on the server and forgets the stored token, whatever the
   * outcome (a network failure still fails, once the token is forgotten).
   */
  logout(): Promise<null>
}

/** The message for a request that got no whole answer: cut off by the time limit, or no connection. */
function failedRequest(e: unknown): string {
  const name = (e as { name?: string } | null)?.name
  return name === 'TimeoutError' || name === 'AbortError' ? TIMED_OUT : UNREACHABLE
}

function normalizeBase(baseUrl: string): string {
  return baseUrl.replace(/\/+$/, '')
}

function defaultStorage(): StorageLike {
  const s = (globalThis as { localStorage?: StorageLike }).localStorage
  if (!s) throw new Error('localStorage indisponível')
  return s
}

export function createRemoteService(options: RemoteServiceOptions): RemoteDataService {
  const base = normalizeBase(options.baseUrl)
  const doFetch = options.fetch ?? globalThis.fetch.bind(globalThis)
  const storage = options.storage ?? defaultStorage()
  const timeoutMs = options.timeoutMs ?? 30_000
  const tokenKey = remoteTokenKey(base)
  const refusalListeners = new Set<(message: string) => void>()

  const loadToken = (): SessionToken | null => storage.getItem(tokenKey)
  const saveToken = (token: SessionToken | null | undefined) => {
    if (token) storage.setItem(tokenKey, token)
    else storage.removeItem(tokenKey)
  }

  async function call(name: string, args: unknown[], tellRefusal = true): Promise<unknown> {
    // An argument left out is absent, not null: `listCompletedProjects()` sends [].
    let n = args.length
    while (n > 0 && args[n - 1] === undefined) n--
    const headers: Record<string, string> = { 'Content-Type': 'application/json' }
    const token = loadToken()
    if (name !== 'login' && token) headers.Authorization = `Bearer ${token}`
    let response: Response
    try {
      response = await doFetch(`${base}/api/v1/${name}`, {
        method: 'POST',
        headers,
        body: JSON.stringify(args.slice(0, n)),
        signal: AbortSignal.timeout(timeoutMs),
      })
    } catch (e) {
      throw new Error(failedRequest(e), { cause: e })
    }
    let text: string
    try {
      text = await response.text()
    } catch (e) {
      throw new Error(failedRequest(e), { cause: e })
    }
    let body: unknown
    try {
      body = JSON.parse(text)
    } catch {
      throw new Error(badAnswer(response.status))
    }
    if (response.ok) return body
    const message = (body as { error?: unknown } | null)?.error
    if (typeof message !== 'string') throw new Error(badAnswer(response.status))
    if (tellRefusal && (response.status === 401 || response.status === 403) && ACCESS_REFUSALS.has(message))
      for (const listener of [...refusalListeners]) listener(message)
    throw new Error(message)
  }

  // Every call counts until answered, so a close can wait for the changes on their way.
  const { answered, whenSettled } = createSettling()
  const operations = Object.fromEntries(
    REMOTE_OPERATIONS.map((name) => [name, (...args: unknown[]) => answered(() => call(name, args))]),
  ) as unknown as Operations

  return {
    ...operations,
    async logout() {
      try {
        await call('logout', [], false)
      } catch (e) {
        // A session the server had already ended is as good as ended now.
        if ((e as Error).message !== 'Não autenticado') throw e
      } finally {
        saveToken(null)
      }
      return null
    },
    loadToken,
    saveToken,
    // One server holds the data: no other page of this origin can write behind this one's back.
    changedElsewhere: () => false,
    onChangedElsewhere: () => () => {},
    // Nothing of the data is kept in local storage.
    storageUse: () => null,
    onStorageUse: () => () => {},
    onAccessRefused(listener) {
      refusalListeners.add(listener)
      return () => void refusalListeners.delete(listener)
    },
    whenSettled,
  }
}
