// Signing in and asking who holds the session.
import { fail } from './errors'
import { verifyPassword } from './passwords'
import { publicUser } from './records'
import type { Runtime } from './runtime'
import type { Credentials, LoginResult, PublicUser } from './types'
import { trimText } from './values'

export function sessionOps(rt: Runtime) {
  return {
    login(credentials: Credentials): Promise<LoginResult> {
      return rt.read(async ({ db }) => {
        const username = trimText(credentials?.username)
        const password = typeof credentials?.password === 'string' ? credentials.password : ''
        let checked = false
        for (const user of db.users) {
          if (user.username !== username) continue
          checked = true
          if (!(await verifyPassword(password, user.password_hash))) continue
          const token = await rt.signer.issue({ sub: user.id, role: user.role })
          return { token, user: publicUser(user) }
        }
        // An unknown name costs one verification as well, so the time a
        // refusal takes does not tell which names have an account.
        if (!checked) await verifyPassword(password, rt.unknownUserHash)
        return fail('Usuário ou senha inválidos')
      })
    },

    me(): Promise<PublicUser> {
      return rt.read(async (tx) => publicUser(await tx.requireUser()))
    },
  }
}
