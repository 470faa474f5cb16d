// How full the web view's local storage is. The web engine grants each origin
// 5 242 880 bytes, counting a stored text at one byte per character while all
// its characters are Latin-1 and at two once any one is not (an em dash, a
// curly quote, an emoji), so one such character halves what fits.

export const QUOTA_BYTES = 5_242_880

/** From this share of the quota on, the user is warned; again at each higher level. */
export const WARNING_LEVELS = [0.8, 0.9, 0.95] as const

export interface StorageUse {
  bytes: number
  quota: number
  /** bytes / quota */
  share: number
}

const BEYOND_LATIN1 = /[\u0100-\uffff]/

/** Bytes the engine counts for one stored key and its text. */
export function storedBytes(key: string, text: string): number {
  const width = BEYOND_LATIN1.test(key) || BEYOND_LATIN1.test(text) ? 2 : 1
  return (key.length + text.length) * width
}

export function storageUse(bytes: number, quota = QUOTA_BYTES): StorageUse {
  return { bytes, quota, share: bytes / quota }
}

/** The highest warning level the share has reached, or 0 below the first. */
export function warningLevel(share: number): number {
  let level = 0
  for (const l of WARNING_LEVELS) if (share >= l) level = l
  return level
}

/**
 * Whether to warn now, given the level last warned about (0 for none): only
 * when the share has climbed to a higher level. Going back below a level
 * lowers the level remembered, so climbing again warns again.
 */
export function nextWarning(lastWarned: number, share: number): { warn: boolean; level: number } {
  const level = warningLevel(share)
  return { warn: level > lastWarned, level }
}

/** The program's keys other than the document's: session, theme, kept copies. */
export const KEY_PREFIX = 'quadrilo:'

/**
 * Bytes the program's other keys take (all but `except`), by prefix: the kept
 * copies of unreadable data (`copies`) and everything else.
 */
export function otherKeysBytes(
  storage: { length?: number; key?(i: number): string | null; getItem(k: string): string | null },
  except: string,
  copyPrefix: string,
): { all: number; copies: number } {
  let all = 0
  let copies = 0
  const n = typeof storage.length === 'number' && typeof storage.key === 'function' ? storage.length : 0
  for (let i = 0; i < n; i++) {
    const key = storage.key!(i)
    if (key === null || key === except || !key.startsWith(KEY_PREFIX)) continue
    const bytes = storedBytes(key, storage.getItem(key) ?? '')
    all += bytes
    if (key.startsWith(copyPrefix)) copies += bytes
  }
  return { all, copies }
}

/** A save that did not fit while copies of unreadable data take part of the room. */
export function noRoomForCopies(copiesShare: number): string {
  const percent = Math.max(1, Math.round(copiesShare * 100))
  return (
    `Não foi possível salvar: o espaço do Obrivo neste computador acabou, e ${percent}% dele está ocupado ` +
    'por cópias de dados ilegíveis guardadas em recuperações anteriores (chaves "quadrilo:mock:v4:unreadable:…"). ' +
    'Nada foi alterado. Excluir projetos não libera esse espaço: remova essas cópias do armazenamento ' +
    'do Obrivo (depois de guardá-las em outro lugar, se precisar delas) e tente de novo.'
  )
}

export const NEARLY_FULL_SUMMARY = 'Armazenamento quase cheio'

export function nearlyFullDetail(share: number): string {
  const percent = Math.floor(share * 100)
  return (
    `Os dados ocupam ${percent}% do espaço que o Obrivo pode usar neste computador. ` +
    'Exclua projetos concluídos, templates ou clientes que não usa mais: quando o espaço acabar, ' +
    'novas alterações não poderão ser salvas.'
  )
}

export const NO_ROOM =
  'Não foi possível salvar: os dados chegaram ao limite de espaço do Obrivo neste computador. ' +
  'Nada foi alterado. Exclua projetos concluídos, templates ou clientes que não usa mais e tente de novo.'

/** Whether a failed write was refused for lack of room. */
export function isQuotaError(e: unknown): boolean {
  const err = e as { name?: unknown; code?: unknown } | null
  return !!err && (err.name === 'QuotaExceededError' || err.code === 22 || err.name === 'NS_ERROR_DOM_QUOTA_REACHED')
}
