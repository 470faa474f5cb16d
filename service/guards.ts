// Who is calling: the stored session token, verified, names a stored user.
// Access decisions use the role stored in that user's record.
import { fail } from './errors'
import { loadToken, type TokenSigner } from './tokens'
import type { MockDb, StorageLike, User } from './types'

/** The refusal of an administrator's operation to another user; the page takes it as a changed role. */
export const ADMINS_ONLY = 'Apenas administradores'

export async function findCaller(db: MockDb, storage: StorageLike, signer: TokenSigner): Promise<User | null> {
  const token = loadToken(storage)
  if (token === null || token === '') return null
  const claims = await signer.verify(token)
  if (!claims) return null
  return db.users.find((u) => u.id === claims.sub) ?? null
}

export async function requireUser(db: MockDb, storage: StorageLike, signer: TokenSigner): Promise<User> {
  return (await findCaller(db, storage, signer)) ?? fail('Não autenticado')
}

export async function requireAdmin(db: MockDb, storage: StorageLike, signer: TokenSigner): Promise<User> {
  const user = await requireUser(db, storage, signer)
  if (user.role !== 'admin') fail(ADMINS_ONLY)
  return user
}
