// Records of the data document, the records the operations take and give,
// and the data service's interface.
import type { StorageUse } from './capacity'
import type { CrossPageGuard } from './crossPage'
import type { KeptCopy } from './document'
import type { Operations } from './operations'
export type { KeptCopy, StorageUse }

export type Role = 'admin' | 'user'
/** The step statuses, in the order a step goes through them. */
export const STEP_STATUSES = ['todo', 'doing', 'done'] as const
export type StepStatus = (typeof STEP_STATUSES)[number]

/** Lower-case version-4 UUID text. */
export type Id = string
/** ISO 8601 UTC date-time with milliseconds, 24 characters. */
export type Timestamp = string
/** Calendar date YYYY-MM-DD. */
export type CalendarDate = string

export interface User {
  id: Id
  username: string
  password_hash: string
  role: Role
  created_at: Timestamp
}

export interface PublicUser {
  id: Id
  username: string
  role: Role
  created_at: Timestamp
}

export interface Client {
  id: Id
  name: string
  doc: string | null
  email: string | null
  created_at: Timestamp
}

export interface TemplateStep {
  id: Id
  template_id: Id
  title: string
  description: string | null
  weight: number
  position: number
}

export interface Template {
  id: Id
  name: string
  description: string | null
  created_at: Timestamp
  steps: TemplateStep[]
}

export interface Step {
  id: Id
  project_id: Id
  title: string
  description: string | null
  weight: number
  status: StepStatus
  position: number
  start_date: CalendarDate | null
  end_date: CalendarDate | null
}

export interface Project {
  id: Id
  name: string
  description: string | null
  nota_fiscal: string | null
  client_id: Id | null
  template_id: Id | null
  created_at: Timestamp
  steps: Step[]
}

export interface MockDb {
  users: User[]
  clients: Client[]
  templates: Template[]
  projects: Project[]
}

export interface ProjectSummary {
  id: Id
  name: string
  description: string | null
  nota_fiscal: string | null
  client_id: Id | null
  client_name: string | null
  template_id: Id | null
  created_at: Timestamp
  steps_count: number
  steps_done_count: number
  weight_total: number
  weight_done: number
}

export interface ProjectWithSteps extends ProjectSummary {
  steps: Step[]
}

export interface TemplateSummary {
  id: Id
  name: string
  description: string | null
  created_at: Timestamp
  steps_count: number
}

export interface TemplateWithSteps extends TemplateSummary {
  steps: TemplateStep[]
}

/** Signed text carrying the claims `sub` and `role`. */
export type SessionToken = string

export interface Credentials {
  username: string
  password: string
}

export interface LoginResult {
  token: SessionToken
  user: PublicUser
}

export interface StepDraft {
  title: string
  description?: string | null
  weight?: number | null
  start_date?: CalendarDate | null
  end_date?: CalendarDate | null
}

export interface NewProjectInput {
  name: string
  description?: string | null
  nota_fiscal?: string | null
  client_id?: Id | null
  steps: StepDraft[]
}

export interface InstantiateInput {
  template_id: Id
  name: string
  description?: string | null
  nota_fiscal?: string | null
  client_id?: Id | null
}

/** An absent field means no change. */
export interface StepPatch {
  title?: string
  description?: string | null
  weight?: number | null
  status?: StepStatus
  start_date?: CalendarDate | null
  end_date?: CalendarDate | null
}

export interface TemplateStepDraft {
  title: string
  description?: string | null
  weight?: number | null
}

export interface NewTemplateInput {
  name: string
  description?: string | null
  steps: TemplateStepDraft[]
}

/** An absent field means no change. */
export interface TemplateStepPatch {
  title?: string
  description?: string | null
  weight?: number | null
}

export interface NewUserInput {
  username: string
  password: string
  role: Role
}

export interface ClientInput {
  name: string
  doc?: string | null
  email?: string | null
}

/** The part of the Web Storage interface the data service uses. */
export interface StorageLike {
  getItem(key: string): string | null
  setItem(key: string, value: string): void
  removeItem(key: string): void
  /** How many keys are stored, and the key at an index (Web Storage); where missing, only known keys count. */
  readonly length?: number
  key?(index: number): string | null
}

/** What tells this page that another page of the same origin wrote to storage. */
export interface StorageEventSource {
  /** The listener receives `StorageEvent`s (key and storage area). */
  addEventListener(type: 'storage', listener: (event: Event) => void): void
}

export interface DataServiceOptions {
  /** Default: window.localStorage. */
  storage?: StorageLike
  /** Where the `storage` events of other pages arrive. Default: the window, when `storage` is left to its default. */
  storageEvents?: StorageEventSource
  /** Initial administrator password. Default: window.__OBRIVO__.adminPassword, else "kiwiq". */
  adminPassword?: string
  /** Delay before a success is delivered. Default 80. */
  latencyMs?: number
  /** Clock. Default: () => new Date(). */
  now?: () => Date
  /** PBKDF2 iterations for new hashes. Default 600 000. */
  hashIterations?: number
  /**
   * The lock and save count shared with other pages of the origin. Default:
   * Web Locks and IndexedDB when `storage` is left to its default; null: none.
   */
  crossPage?: CrossPageGuard | null
}

/** What the data service offers besides its operations: the stored session token and the page-wide status. */
export interface PageFacilities {
  loadToken(): SessionToken | null
  saveToken(token: SessionToken | null | undefined): void

  // another page writing the same document
  /** True once another page has written the document: from then on every operation fails until a reload. */
  changedElsewhere(): boolean
  /** Calls the listener when another page first writes the document; gives a function that stops listening. */
  onChangedElsewhere(listener: () => void): () => void

  // room left in local storage
  /** The document's share of the storage quota, as last read or written; null before the first operation. */
  storageUse(): StorageUse | null
  /** Calls the listener each time that share changes; gives a function that stops listening. */
  onStorageUse(listener: (use: StorageUse) => void): () => void

  // stored data kept aside
  /**
   * The stored text a save last kept aside because it was damaged (repaired
   * when loaded) or unreadable, with its key; null while none was. A service
   * that keeps no document in this page's storage has neither member.
   */
  keptCopy?(): KeptCopy | null
  /** Calls the listener each time a save keeps a stored text aside; gives a function that stops listening. */
  onKeptCopy?(listener: (copy: KeptCopy) => void): () => void

  // the signed-in account changed elsewhere
  /**
   * Calls the listener with the message ("Não autenticado", "Apenas
   * administradores") each time an operation is refused for its caller;
   * gives a function that stops listening.
   */
  onAccessRefused(listener: (message: string) => void): () => void

  // closing the page
  /**
   * Resolves once every operation called so far has been answered (a change
   * once it is stored), and so has every operation those answers started: a
   * change shown on screen before the answer is then stored or has failed.
   */
  whenSettled(): Promise<void>
}

/** The data service: its operations (service/operations.ts) and the page facilities. */
export interface DataService extends PageFacilities, Operations {}
