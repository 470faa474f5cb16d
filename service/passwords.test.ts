// @vitest-environment node
import { describe, expect, it, vi } from 'vitest'
import { constantTimeEqual, hashPassword, verifyPassword } from './passwords'
import { createTokenSigner, loadToken, saveToken, TOKEN_KEY, TOKEN_SIGNING_KEY } from './tokens'
import { memoryStorage } from './testSupport'

describe('password hashes', () => {
  it('use PBKDF2-SHA-256 with 600 000 iterations and a 16-byte salt by default', async () => {
    const h = await hashPassword('kiwiq')
    const [scheme, iterations, salt, digest] = h.split('$')
    expect([scheme, iterations]).toEqual(['pbkdf2-sha256', '600000'])
    expect(atob(salt)).toHaveLength(16)
    expect(atob(digest)).toHaveLength(32)
    expect(await verifyPassword('kiwiq', h)).toBe(true)
  })

  it('salt every hash afresh and verify with the iteration count they carry', async () => {
    const a = await hashPassword('segredo-123', 1000)
    const b = await hashPassword('segredo-123', 2000)
    expect(a).not.toBe(b)
    expect(await verifyPassword('segredo-123', a)).toBe(true)
    expect(await verifyPassword('segredo-123', b)).toBe(true)
  })

  it.each([
    ['a wrong password', 'segredo-124'],
    ['a trailing space', 'segredo-123 '],
    ['an empty password', ''],
  ])('refuse %s', async (_name, attempt) => {
    expect(await verifyPassword(attempt, await hashPassword('segredo-123', 1000))).toBe(false)
  })

  it.each([
    ['clear text', 'segredo-123'],
    ['another scheme', 'md5$1000$YWJj$YWJj'],
    ['a bad count', 'pbkdf2-sha256$0$YWJj$YWJj'],
    ['bad base64', 'pbkdf2-sha256$1000$***$YWJj'],
    ['no hash', undefined],
  ])('never match a stored value of unknown form: %s', async (_name, stored) => {
    expect(await verifyPassword('segredo-123', stored)).toBe(false)
  })

  it('compare digests byte by byte', () => {
    expect(constantTimeEqual(new Uint8Array([1, 2]), new Uint8Array([1, 2]))).toBe(true)
    expect(constantTimeEqual(new Uint8Array([1, 2]), new Uint8Array([1, 3]))).toBe(false)
    expect(constantTimeEqual(new Uint8Array([1]), new Uint8Array([1, 2]))).toBe(false)
  })
})

describe('session tokens', () => {
  it('carry the claims and verify, with one key created once', async () => {
    const storage = memoryStorage()
    const signer = createTokenSigner(storage)
    const t1 = await signer.issue({ sub: 'u1', role: 'admin' })
    const key = storage.data.get(TOKEN_SIGNING_KEY)
    expect(atob(key!)).toHaveLength(32)
    await signer.issue({ sub: 'u2', role: 'user' })
    expect(storage.data.get(TOKEN_SIGNING_KEY)).toBe(key)
    expect(JSON.parse(atob(t1.split('.')[0]))).toEqual({ sub: 'u1', role: 'admin' })
    expect(await createTokenSigner(storage).verify(t1)).toEqual({ sub: 'u1', role: 'admin' })
  })

  it('refuse edited claims, foreign signatures and tokens without a key', async () => {
    const storage = memoryStorage()
    const signer = createTokenSigner(storage)
    const token = await signer.issue({ sub: 'u1', role: 'user' })
    const [, sig] = token.split('.')
    const edited = btoa(JSON.stringify({ sub: 'u2', role: 'user' })).replace(/=+$/, '')
    const foreign = await createTokenSigner(memoryStorage()).issue({ sub: 'u1', role: 'user' })
    for (const t of [`${edited}.${sig}`, foreign, 'garbage', `${token}.x`, ''])
      expect(await signer.verify(t)).toBeNull()
    storage.removeItem(TOKEN_SIGNING_KEY)
    expect(await signer.verify(token)).toBeNull()
  })

  it('check a token once per key: the same token again is not signed again, and a new key refuses it', async () => {
    const storage = memoryStorage()
    const signer = createTokenSigner(storage)
    const token = await signer.issue({ sub: 'u1', role: 'admin' })
    const verify = vi.spyOn(globalThis.crypto.subtle, 'verify')
    try {
      expect(await signer.verify(token)).toEqual({ sub: 'u1', role: 'admin' })
      expect(await signer.verify(token)).toEqual({ sub: 'u1', role: 'admin' })
      expect(verify).toHaveBeenCalledTimes(1)
      storage.setItem(TOKEN_SIGNING_KEY, btoa(String.fromCharCode(...new Uint8Array(32).fill(7))))
      expect(await signer.verify(token)).toBeNull()
    } finally {
      verify.mockRestore()
    }
  })

  it('are stored under their key, and none removes it', () => {
    const storage = memoryStorage()
    saveToken(storage, 'abc')
    expect(storage.data.get(TOKEN_KEY)).toBe('abc')
    expect(loadToken(storage)).toBe('abc')
    saveToken(storage, '')
    expect(storage.data.has(TOKEN_KEY)).toBe(false)
    storage.setItem(TOKEN_KEY, '')
    expect(loadToken(storage)).toBe('')
    saveToken(storage, 'abc')
    saveToken(storage, null)
    expect(loadToken(storage)).toBeNull()
  })
})
