// Session tokens: base64url(JSON claims) + "." + base64url(HMAC-SHA-256 of the
// first part). The random 32-byte key is created once and kept under its own
// local-storage key.
import { fromBase64, fromBase64Url, fromUtf8, toBase64, toBase64Url, utf8 } from './base64'
import type { Role, SessionToken, StorageLike } from './types'

export const TOKEN_KEY = 'quadrilo:token'
export const TOKEN_SIGNING_KEY = 'quadrilo:token-key'
const KEY_BYTES = 32

export interface Claims {
  sub: string
  role: Role
}

/** The stored text as it is (an empty text included), or null when the key is absent. */
export function loadToken(storage: StorageLike): SessionToken | null {
  return storage.getItem(TOKEN_KEY)
}

export function saveToken(storage: StorageLike, token: SessionToken | null | undefined): void {
  if (token) storage.setItem(TOKEN_KEY, token)
  else storage.removeItem(TOKEN_KEY)
}

export interface TokenSigner {
  issue(claims: Claims): Promise<SessionToken>
  verify(token: SessionToken): Promise<Claims | null>
}

export function createTokenSigner(storage: StorageLike): TokenSigner {
  // The imported key, kept while the stored key text stays the same.
  let cached: { text: string; key: CryptoKey } | null = null
  // The last token found good, with the key text it was checked against: the
  // same token under the same key checks the same, so it is not signed again
  // (every operation checks the caller, and the web engine's cryptography
  // answers on a later task, behind whatever the page is drawing).
  let verified: { keyText: string; token: string; claims: Claims } | null = null

  async function keyFrom(text: string): Promise<CryptoKey | null> {
    if (cached && cached.text === text) return cached.key
    const raw = fromBase64(text)
    if (!raw || raw.length !== KEY_BYTES) return null
    const key = await globalThis.crypto.subtle.importKey('raw', raw, { name: 'HMAC', hash: 'SHA-256' }, false, [
      'sign',
      'verify',
    ])
    cached = { text, key }
    return key
  }

  async function signingKey(): Promise<CryptoKey> {
    const stored = storage.getItem(TOKEN_SIGNING_KEY)
    const existing = stored === null ? null : await keyFrom(stored)
    if (existing) return existing
    const text = toBase64(globalThis.crypto.getRandomValues(new Uint8Array(KEY_BYTES)))
    storage.setItem(TOKEN_SIGNING_KEY, text)
    return (await keyFrom(text))!
  }

  return {
    async issue(claims) {
      const body = toBase64Url(utf8(JSON.stringify({ sub: claims.sub, role: claims.role })))
      const sig = await globalThis.crypto.subtle.sign('HMAC', await signingKey(), utf8(body))
      return `${body}.${toBase64Url(new Uint8Array(sig))}`
    },
    async verify(token) {
      const stored = storage.getItem(TOKEN_SIGNING_KEY)
      if (stored === null || typeof token !== 'string') return null
      if (verified && verified.keyText === stored && verified.token === token) return { ...verified.claims }
      const parts = token.split('.')
      if (parts.length !== 2) return null
      const sig = fromBase64Url(parts[1])
      const key = await keyFrom(stored)
      if (!sig || !key) return null
      if (!(await globalThis.crypto.subtle.verify('HMAC', key, sig, utf8(parts[0])))) return null
      try {
        const raw = fromBase64Url(parts[0])
        const claims = raw && JSON.parse(fromUtf8(raw))
        if (!claims || typeof claims.sub !== 'string') return null
        verified = { keyText: stored, token, claims: { sub: claims.sub, role: claims.role } }
        return { sub: claims.sub, role: claims.role }
      } catch {
        return null
      }
    },
  }
}
