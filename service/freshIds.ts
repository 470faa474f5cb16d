// Ids that loading gives to records whose stored id is missing or taken. They
// are made from the stored text, not drawn at random: every load of the same
// text, in this page or another, gives each record the same id, so a screen
// that shows a repaired record can still name it in the next operation,
// before any save has written the repair.

/** Two 32-bit hashes of a text (cyrb53's mixing), seeding the ids. */
function seeds(text: string): [number, number] {
  let h1 = 0xdeadbeef
  let h2 = 0x41c6ce57
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i)
    h1 = Math.imul(h1 ^ c, 2654435761)
    h2 = Math.imul(h2 ^ c, 1597334677)
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909)
  h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909)
  return [h1 >>> 0, h2 >>> 0]
}

/** A stream of 32-bit numbers (SFC32) from the seeds. */
function numbers([a, b]: [number, number]): () => number {
  let c = 0x9e3779b9
  let d = 1
  const next = () => {
    const t = (((a + b) | 0) + d) | 0
    d = (d + 1) | 0
    a = b ^ (b >>> 9)
    b = (c + (c << 3)) | 0
    c = (c << 21) | (c >>> 11)
    c = (c + t) | 0
    return t >>> 0
  }
  for (let i = 0; i < 12; i++) next()
  return next
}

/**
 * Fresh lower-case version-4 UUIDs for the document stored as `text`, none of
 * them among `taken()` (asked once, at the first id; the ids made are added).
 */
export function freshIdSource(text: string, taken: () => Iterable<string>): () => string {
  let next: (() => number) | null = null
  let used: Set<string> | null = null
  const hex = (n: number) => n.toString(16).padStart(8, '0')
  return () => {
    next ??= numbers(seeds(text))
    used ??= new Set(taken())
    for (;;) {
      const h = hex(next()) + hex(next()) + hex(next()) + hex(next())
      const variant = '89ab'[parseInt(h[16], 16) & 3]
      const id = `${h.slice(0, 8)}-${h.slice(8, 12)}-4${h.slice(13, 16)}-${variant}${h.slice(17, 20)}-${h.slice(20, 32)}`
      if (used.has(id)) continue
      used.add(id)
      return id
    }
  }
}
