// Test fixture for the store tests: the real data service over an in-memory
// storage, answering without delay, installed as the page's shared instance.
import { createPinia, setActivePinia } from 'pinia'
import { vi } from 'vitest'
import { setDataService } from '../service/shared'
import { makeService, OPERATION_NAMES, signInAdmin, type Fixture } from '../service/testSupport'
import type { DataService } from '../service/types'

export { ADMIN_PASSWORD, makeUser, signInAdmin } from '../service/testSupport'
export type { Fixture as Installed } from '../service/testSupport'

export { TOKEN_KEY } from '../service/tokens'

/** The real service over a new in-memory storage, installed as the shared instance. */
export function installService(): Fixture {
  const fixture = makeService()
  setDataService(fixture.service)
  return fixture
}

/** A fresh service, storage and Pinia, nobody signed in. */
export function freshStart(): Fixture {
  localStorage.clear()
  const fixture = installService()
  setActivePinia(createPinia())
  return fixture
}

/** As freshStart, with the seeded administrator's token stored. */
export async function freshAdminSession(): Promise<Fixture> {
  const fixture = freshStart()
  await signInAdmin(fixture.service)
  return fixture
}

/** Spies on every operation of the service (calling through) and gives the names of those called. */
export function watchCalls(service: DataService): () => string[] {
  const target = service as unknown as Record<string, (...args: unknown[]) => unknown>
  const spies = OPERATION_NAMES.map((name) => [name, vi.spyOn(target, name)] as const)
  return () => spies.filter(([, spy]) => spy.mock.calls.length > 0).map(([name]) => name)
}
