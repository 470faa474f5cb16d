import type { Credentials } from '../../service/types'

// The sign-in form's rule: the user name is sent without surrounding white
// space, the password exactly as typed; either one empty means no attempt.

export function credentialsFrom(username: string, password: string): Credentials | null {
  const name = username.trim()
  if (!name || !password) return null
  return { username: name, password }
}

export function canSubmit(username: string, password: string): boolean {
  return credentialsFrom(username, password) !== null
}
