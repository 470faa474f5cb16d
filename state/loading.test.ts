// Every loader of every store passes the data service's failure on and puts
// its loading flag back; the projects store also keeps the message.
import { beforeEach, describe, expect, it } from 'vitest'
import { useClientsStore } from './clients'
import { useProjectsStore } from './projects'
import { useTemplatesStore } from './templates'
import { freshStart } from './testService'
import { useUsersStore } from './users'

interface Case {
  store: () => any
  act: (store: any) => Promise<void>
  flag: string
  keepsError: boolean
}

const cases: Record<string, Case> = {
  'projects.fetchAll': { store: useProjectsStore, act: (s) => s.fetchAll(), flag: 'loading', keepsError: true },
  'projects.fetchCompleted': {
    store: useProjectsStore,
    act: (s) => s.fetchCompleted(' x '),
    flag: 'completedLoading',
    keepsError: true,
  },
  'projects.open': { store: useProjectsStore, act: (s) => s.open('p'), flag: 'loading', keepsError: false },
  'templates.fetchAll': { store: useTemplatesStore, act: (s) => s.fetchAll(), flag: 'loading', keepsError: false },
  'templates.open': { store: useTemplatesStore, act: (s) => s.open('t'), flag: 'loading', keepsError: false },
  'clients.fetchAll': { store: useClientsStore, act: (s) => s.fetchAll(), flag: 'loading', keepsError: false },
  'users.fetchAll': { store: useUsersStore, act: (s) => s.fetchAll(), flag: 'loading', keepsError: false },
}

beforeEach(() => {
  freshStart() // nobody signed in: every operation is refused
})

describe('a failed load', () => {
  it.each(Object.entries(cases))(
    '%s passes it on and resets its flag',
    async (_, { store: use, act, flag, keepsError }) => {
      const store = use()
      const pending = act(store)
      expect(store[flag]).toBe(true)
      await expect(pending).rejects.toThrow('Não autenticado')
      expect(store[flag]).toBe(false)
      if ('error' in store) expect(store.error).toBe(keepsError ? 'Não autenticado' : null)
    },
  )
})
