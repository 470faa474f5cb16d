// Password hashes: PBKDF2-HMAC-SHA-256 through Web Crypto with a fresh 16-byte
// salt per hash, stored as "pbkdf2-sha256$<iterations>$<salt>$<digest>" (base64).
import { fromBase64, toBase64, utf8 } from './base64'

export const DEFAULT_HASH_ITERATIONS = 600_000
const SCHEME = 'pbkdf2-sha256'
const SALT_BYTES = 16
const DIGEST_BITS = 256

function subtle(): SubtleCrypto {
  const s = globalThis.crypto?.subtle
  if (!s) throw new Error('Web Crypto indisponível')
  return s
}

async function derive(
  password: string,
  salt: Uint8Array<ArrayBuffer>,
  iterations: number,
  bits: number,
): Promise<Uint8Array> {
  const key = await subtle().importKey('raw', utf8(password), 'PBKDF2', false, ['deriveBits'])
  const out = await subtle().deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt, iterations }, key, bits)
  return new Uint8Array(out)
}

export async function hashPassword(password: string, iterations = DEFAULT_HASH_ITERATIONS): Promise<string> {
  const salt = globalThis.crypto.getRandomValues(new Uint8Array(SALT_BYTES))
  const digest = await derive(password, salt, iterations, DIGEST_BITS)
  return `${SCHEME}$${iterations}$${toBase64(salt)}$${toBase64(digest)}`
}

/**
 * A hash no password is known to match, at the given cost: verifying against
 * it when no account has the given name takes as long as a wrong password.
 */
export function unknownUserHash(iterations: number): string {
  return `${SCHEME}$${iterations}$${toBase64(new Uint8Array(SALT_BYTES))}$${toBase64(new Uint8Array(DIGEST_BITS / 8).fill(0x5a))}`
}

/** Equal in time independent of where the bytes differ. */
export function constantTimeEqual(a: Uint8Array, b: Uint8Array): boolean {
  if (a.length !== b.length) return false
  let diff = 0
  for (let i = 0; i < a.length; i++) diff |= a[i] ^ b[i]
  return diff === 0
}

/** True when the password matches the stored hash; a hash of unknown form never matches. */
export async function verifyPassword(password: string, stored: unknown): Promise<boolean> {
  if (typeof stored !== 'string') return false
  const parts = stored.split('$')
  if (parts.length !== 4 || parts[0] !== SCHEME || !/^[1-9][0-9]*$/.test(parts[1])) return false
  const iterations = Number(parts[1])
  const salt = fromBase64(parts[2])
  const expected = fromBase64(parts[3])
  if (!salt || !expected || expected.length === 0 || !Number.isSafeInteger(iterations)) return false
  try {
    const actual = await derive(password, salt, iterations, expected.length * 8)
    return constantTimeEqual(actual, expected)
  } catch {
    return false
  }
}
