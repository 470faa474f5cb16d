import { describe, expect, it } from 'vitest'
import { canCreateUser, newUserInput, passwordTooShort, usernameTooShort, type UserForm } from './userForm'

const form = (username: string, password: string): UserForm => ({ username, password, role: 'user' })

describe('new user form', () => {
  it.each([
    // username, password, name hint red, password hint red, can create
    ['', '', false, false, false],
    ['ab', '', true, false, false],
    ['   ', '', true, false, false],
    [' ab ', '12345678', true, false, false],
    ['ana', '1234567', false, true, false],
    ['ana', '        ', false, false, true],
    ['  ana  ', '12345678', false, false, true],
  ])('%j / %j', (username, password, nameRed, passwordRed, ok) => {
    const f = form(username, password)
    expect([usernameTooShort(f), passwordTooShort(f), canCreateUser(f)]).toEqual([nameRed, passwordRed, ok])
  })

  it('sends the name trimmed and the password as typed', () => {
    expect(newUserInput({ username: '  ana ', password: ' segredo1 ', role: 'admin' })).toEqual({
      username: 'ana',
      password: ' segredo1 ',
      role: 'admin',
    })
  })
})
