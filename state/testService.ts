// Test fixture for the store tests: the real data service over an in-memory
// storage, answering without delay, installed as the page's shared instance.
import { createPinia, setActivePinia } from 'pinia'
import { vi } from 'vitest'
import { setDataService } from '../service/shared'
import { makeService, signInAdmin, type Fixture } from '../service/testSupport'
import type { DataService } from '../service/types'

export { ADMIN_PASSWORD, makeUser, signInAdmin } from '../service/testSupport'
export type { Fixture as Installed } from '../service/testSupport'

export const TOKEN_KEY = 'quadrilo:token'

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

const methodNames = (service: DataService): string[] => {
  const names = new Set<string>()
  for (let o: object | null = service; o && o !== Object.prototype; o = Object.getPrototypeOf(o)) {
    for (const name of Object.getOwnPropertyNames(o)) {
      if (
        ![
          'constructor',
          'loadToken',
          'saveToken',
          'changedElsewhere',
          'onChangedElsewhere',
          'storageUse',
          'onStorageUse',
        ].includes(name) &&
        typeof (service as unknown as Record<string, unknown>)[name] === 'function'
      )
        names.add(name)
    }
  }
  return [...names]
}

/** Spies on every operation of the service (calling through; token storage, the other-page watch and the storage use aside) and gives the names of those called. */
export function watchCalls(service: DataService): () => string[] {
  const target = service as unknown as Record<string, (...args: unknown[]) => unknown>
  const spies = methodNames(service).map((name) => [name, vi.spyOn(target, name)] as const)
  return () => spies.filter(([, spy]) => spy.mock.calls.length > 0).map(([name]) => name)
}
