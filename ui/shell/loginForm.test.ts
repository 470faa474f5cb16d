import { describe, expect, it } from 'vitest'
import { canSubmit, credentialsFrom } from './loginForm'

describe('sign-in form rule', () => {
  it.each([
    ['', '', false],
    ['   ', 'segredo', false],
    ['admin', '', false],
    [' admin ', 'segredo', true],
    ['admin', '   ', true],
  ])('user %j with password %j may submit: %s', (user, password, ok) => {
    expect(canSubmit(user, password)).toBe(ok)
  })

  it('trims the user name only', () => {
    expect(credentialsFrom('  admin \t', '  kiwiq ')).toEqual({ username: 'admin', password: '  kiwiq ' })
  })
})
