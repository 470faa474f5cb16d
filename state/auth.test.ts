import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { watch } from 'vue'
import { ROLE_CHANGED, SESSION_ENDED, useAuthStore } from './auth'
import { makeService } from '../service/testSupport'
import type { DataService } from '../service/types'
import { ADMIN_PASSWORD, TOKEN_KEY, freshStart, makeUser, signInAdmin, watchCalls, type Installed } from './testService'

let env: Installed

beforeEach(() => {
  env = freshStart()
})

/** Records every value `read` takes, synchronously, from now on. */
function track<T>(read: () => T): T[] {
  const seen: T[] = []
  watch(read, (value) => void seen.push(value), { flush: 'sync' })
  return seen
}

describe('login', () => {
  it('stores the token before the user is set', async () => {
    const auth = useAuthStore()
    const storedWhenUserSet: (string | null)[] = []
    watch(
      () => auth.user,
      () => void storedWhenUserSet.push(env.storage.getItem(TOKEN_KEY)),
      { flush: 'sync' },
    )

    await auth.login({ username: 'admin', password: ADMIN_PASSWORD })

    expect(auth.token).toBeTruthy()
    expect(storedWhenUserSet).toEqual([auth.token])
    expect(auth.isAuthenticated).toBe(true)
    expect(auth.isAdmin).toBe(true)
    expect(auth.loading).toBe(false)
  })

  it('keeps the message of a failure, passes the failure on, and clears it when the next attempt starts', async () => {
    const auth = useAuthStore()
    await expect(auth.login({ username: 'admin', password: 'wrong' })).rejects.toThrow('Usuário ou senha inválidos')
    expect(auth.error).toBe('Usuário ou senha inválidos')
    expect(auth.loading).toBe(false)
    expect(auth.user).toBeNull()
    expect(env.storage.getItem(TOKEN_KEY)).toBeNull()

    const second = auth.login({ username: 'admin', password: ADMIN_PASSWORD })
    expect(auth.error).toBeNull()
    expect(auth.loading).toBe(true)
    await second
    expect(auth.error).toBeNull()
    expect(auth.isAuthenticated).toBe(true)
  })

  it('passes the very failure object on', async () => {
    const auth = useAuthStore()
    const failure = new Error('sem conexão')
    vi.spyOn(env.service, 'login').mockRejectedValueOnce(failure)
    await expect(auth.login({ username: 'admin', password: ADMIN_PASSWORD })).rejects.toBe(failure)
    expect(auth.error).toBe('sem conexão')
  })
})

describe('bootstrap', () => {
  it.each([
    ['no stored token', null],
    ['an empty stored token', ''],
  ])('with %s takes it as stored, calls nothing and never shows loading', async (_name, stored) => {
    if (stored !== null) env.storage.setItem(TOKEN_KEY, stored)
    const calls = watchCalls(env.service)
    const auth = useAuthStore()
    const loadingSeen = track(() => auth.loading)
    expect(auth.token).toBe(stored)

    await auth.bootstrap()

    expect(calls()).toEqual([])
    expect(loadingSeen).toEqual([])
    expect(auth.isAuthenticated).toBe(false)
  })

  it('restores the session with the role stored now', async () => {
    await signInAdmin(env.service)
    const { user, token } = await makeUser(env.service, { username: 'maria', role: 'admin' })
    await env.service.updateUserRole(user.id, 'user')
    env.service.saveToken(token)

    const auth = useAuthStore()
    expect(auth.token).toBe(token)
    expect(auth.isAuthenticated).toBe(false)
    const loadingSeen = track(() => auth.loading)
    await auth.bootstrap()

    expect(loadingSeen).toEqual([true, false])
    expect(auth.user?.username).toBe('maria')
    expect(auth.isAdmin).toBe(false)
  })

  it('with a token whose user was removed ends signed out and removes the stored token', async () => {
    await signInAdmin(env.service)
    const { user, token } = await makeUser(env.service, { username: 'maria' })
    await env.service.removeUser(user.id)
    env.service.saveToken(token)

    const auth = useAuthStore()
    await expect(auth.bootstrap()).resolves.toBeUndefined()

    expect(auth.user).toBeNull()
    expect(auth.token).toBeNull()
    expect(auth.loading).toBe(false)
    expect(env.storage.getItem(TOKEN_KEY)).toBeNull()
  })
})

describe('logout', () => {
  it('signs out at once and leaves no token for the next start', async () => {
    const auth = useAuthStore()
    await auth.login({ username: 'admin', password: ADMIN_PASSWORD })
    const calls = watchCalls(env.service)

    auth.logout()

    expect(auth.isAuthenticated).toBe(false)
    expect(auth.isAdmin).toBe(false)
    expect(auth.token).toBeNull()
    expect(calls()).toEqual([])
    expect(env.storage.getItem(TOKEN_KEY)).toBeNull()

    setActivePinia(createPinia())
    const next = useAuthStore()
    expect(next.token).toBeNull()
  })
})

describe('an account changed by an administrator while signed in', () => {
  /** Maria signed in on this page; the administrator works on the same data through a second service. */
  async function mariaSignedIn(role: 'admin' | 'user') {
    await signInAdmin(env.service)
    const maria = await makeUser(env.service, { username: 'maria', role })
    env.service.saveToken(null)
    const auth = useAuthStore()
    await auth.login({ username: 'maria', password: maria.password })
    const admin = makeService({}, env.storage)
    const adminToken = (await admin.service.login({ username: 'admin', password: ADMIN_PASSWORD })).token
    /** Runs an administrator's operation with the administrator's token, then gives Maria's back. */
    const asAdmin = async (op: (s: DataService) => Promise<unknown>) => {
      const mine = env.service.loadToken()
      env.service.saveToken(adminToken)
      await op(admin.service)
      env.service.saveToken(mine)
    }
    return { auth, maria: maria.user, asAdmin }
  }

  it('removed: the next refused operation returns to sign-in, saying why', async () => {
    const { auth, maria, asAdmin } = await mariaSignedIn('user')
    await asAdmin((s) => s.removeUser(maria.id))
    await expect(env.service.listProjects()).rejects.toThrow('Não autenticado')
    expect(auth.isAuthenticated).toBe(false)
    expect(auth.error).toBe(SESSION_ENDED)
    expect(env.storage.getItem(TOKEN_KEY)).toBeNull()
  })

  it('demoted: the next refused operation takes the new role and says so', async () => {
    const { auth, maria, asAdmin } = await mariaSignedIn('admin')
    expect(auth.isAdmin).toBe(true)
    await asAdmin((s) => s.updateUserRole(maria.id, 'user'))
    await expect(env.service.listUsers()).rejects.toThrow('Apenas administradores')
    await vi.waitFor(() => expect(auth.isAdmin).toBe(false))
    expect(auth.isAuthenticated).toBe(true)
    expect(auth.notice).toBe(ROLE_CHANGED)
  })

  it('a refusal while nobody is signed in changes nothing', async () => {
    const auth = useAuthStore()
    await expect(env.service.listProjects()).rejects.toThrow('Não autenticado')
    expect(auth.error).toBeNull()
  })
})
