// The new user's form: length hints and when "Criar" may create. The name is
// judged trimmed, the password as typed (spaces count).
import type { NewUserInput, Role } from '../../service/types'

export const USERNAME_MIN = 3
export const PASSWORD_MIN = 8

export interface UserForm {
  username: string
  password: string
  role: Role
}

export const emptyUserForm = (): UserForm => ({ username: '', password: '', role: 'user' })

export const usernameTooShort = (form: UserForm) => form.username !== '' && form.username.trim().length < USERNAME_MIN

export const passwordTooShort = (form: UserForm) => form.password !== '' && form.password.length < PASSWORD_MIN

export const canCreateUser = (form: UserForm) =>
  form.username.trim().length >= USERNAME_MIN && form.password.length >= PASSWORD_MIN

export const newUserInput = (form: UserForm): NewUserInput => ({
  username: form.username.trim(),
  password: form.password,
  role: form.role,
})

/** The toast after a role change, e.g. `ana agora é admin`. */
export const roleChangedText = (username: string, role: Role) =>
  `${username} ${role === 'admin' ? 'agora é admin' : 'agora é usuário comum'}`
