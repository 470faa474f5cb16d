// Who is signed in: restores a stored session at start, signs in and out.
// The only writer of the stored session token.
import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { ADMINS_ONLY } from '../service'
import { dataService } from '../service/shared'
import type { Credentials, PublicUser, SessionToken } from '../service/types'
import { withLoading } from './loading'

export const SESSION_ENDED = 'Sua conta foi removida ou alterada por um administrador. Entre novamente.'
export const ROLE_CHANGED = 'Seu perfil foi alterado por um administrador; as telas agora mostram o que ele permite.'

export const useAuthStore = defineStore('auth', () => {
  const user = ref<PublicUser | null>(null)
  const token = ref<SessionToken | null>(dataService().loadToken())
  const loading = ref(false)
  const error = ref<string | null>(null)

  // Follows the user record, not the token: while bootstrap asks who holds
  // the token, nobody is signed in yet.
  const isAuthenticated = computed(() => user.value !== null)
  const isAdmin = computed(() => user.value !== null && user.value.role === 'admin')

  /** Restores the session of a stored token; ends signed out when it is refused. Never fails. */
  async function bootstrap(): Promise<void> {
    if (!token.value) return
    await withLoading(loading, async () => {
      try {
        user.value = await dataService().me()
      } catch {
        logout()
      }
    })
  }

  async function login(credentials: Credentials): Promise<void> {
    await withLoading(
      loading,
      async () => {
        const answer = await dataService().login(credentials)
        // The token goes to storage before the user is set: the lists load as
        // soon as someone is signed in, and those operations read the stored token.
        token.value = answer.token
        dataService().saveToken(answer.token)
        user.value = answer.user
      },
      error,
    )
  }

  // An account removed or demoted by an administrator while signed in: the
  // data service refuses its operations. The page goes back to sign-in with
  // a message, or takes the new role and says so.
  const notice = ref<string | null>(null)
  dataService().onAccessRefused((message) => {
    if (!user.value || loading.value) return
    if (message === ADMINS_ONLY) void takeNewRole()
    else {
      logout()
      error.value = SESSION_ENDED
    }
  })
  async function takeNewRole(): Promise<void> {
    try {
      const current = await dataService().me()
      if (user.value && current.id === user.value.id && current.role !== user.value.role) {
        user.value = current
        notice.value = ROLE_CHANGED
      }
    } catch {
      // A refusal of `me` itself signs out (above).
    }
  }

  /** Forgets the session at once; the other stores keep their lists. */
  function logout(): void {
    user.value = null
    token.value = null
    dataService().saveToken(null)
  }

  return {
    user,
    token,
    loading,
    error,
    isAuthenticated,
    isAdmin,
    notice,
    bootstrap,
    login,
    logout,
  }
})
