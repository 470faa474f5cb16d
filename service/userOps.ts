// Accounts: listing, creating, changing roles and removing.
import { fail } from './errors'
import { byName } from './order'
import { publicUser } from './records'
import type { Runtime } from './runtime'
import type { Id, NewUserInput, PublicUser, Role, User } from './types'
import { asStored, newId, timestamp, trimText, USERNAME_MAX } from './values'

export function userOps(rt: Runtime) {
  return {
    listUsers(): Promise<PublicUser[]> {
      return rt.read(async (tx) => {
        await tx.requireAdmin()
        return byName(tx.db.users, (u) => String(u.username)).map(publicUser)
      })
    },

    createUser(input: NewUserInput): Promise<PublicUser> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const username = trimText(input?.username)
        if (username.length < 3) fail('username precisa ter ao menos 3 caracteres')
        if (username.length > USERNAME_MAX) fail(`username pode ter no máximo ${USERNAME_MAX} caracteres`)
        const password = typeof input.password === 'string' ? input.password : ''
        if (password.length < 8) fail('senha precisa ter ao menos 8 caracteres')
        if (tx.db.users.some((u) => u.username === username)) fail('username já existe')
        const user: User = {
          id: newId(),
          username,
          password_hash: await rt.hashPassword(password),
          role: input.role === 'admin' ? 'admin' : 'user',
          created_at: timestamp(rt.now()),
        }
        tx.db.users.push(user)
        return publicUser(user)
      })
    },

    updateUserRole(userId: Id, role: Role): Promise<PublicUser> {
      return rt.write(async (tx) => {
        const caller = await tx.requireAdmin()
        if (userId === caller.id && role !== 'admin') fail('admin não pode rebaixar a si mesmo')
        const user = tx.db.users.find((u) => u.id === userId) ?? fail('Usuário não encontrado')
        user.role = asStored(role)
        return publicUser(user)
      })
    },

    removeUser(userId: Id): Promise<void> {
      return rt.write(async (tx) => {
        const caller = await tx.requireAdmin()
        if (userId === caller.id) fail('não é possível excluir a si mesmo')
        tx.db.users = tx.db.users.filter((u) => u.id !== userId)
      })
    },
  }
}
