// Moving between the manual's slides: both directions wrap around.

export function nextIndex(index: number, count: number): number {
  return count > 0 ? (index + 1) % count : 0
}

export function prevIndex(index: number, count: number): number {
  return count > 0 ? (index - 1 + count) % count : 0
}

/** The move a key asks for, or null for keys that do nothing. */
export function keyMove(key: string): 'next' | 'prev' | null {
  if (key === 'ArrowRight') return 'next'
  if (key === 'ArrowLeft') return 'prev'
  return null
}

/** "3 / 9" for the third of nine slides. */
export function slideCounter(index: number, count: number): string {
  return `${index + 1} / ${count}`
}
