// Brazilian document numbers of clients: CPF (11 digits, a person) and CNPJ
// (14 digits, a company). Only the digits count; up to 11 digits a number is
// read as a CPF, from 12 on as a CNPJ.

export type DocError = 'CPF incompleto' | 'CPF inválido' | 'CNPJ incompleto' | 'CNPJ inválido'

const CPF_LENGTH = 11
const CNPJ_LENGTH = 14

/** The ASCII digits of the text, in order; "" for null. */
export function onlyDigits(text: string | null | undefined): string {
  return (text ?? '').replace(/[^0-9]/g, '')
}

const DECIMAL_DIGIT = /\p{Nd}/u

/** The value of a decimal digit of any script: its place in its run of ten. */
function digitValue(char: string): number {
  const code = char.codePointAt(0)!
  let before = 0
  while (DECIMAL_DIGIT.test(String.fromCodePoint(code - before - 1))) before++
  return before % 10
}

/**
 * The text with every decimal digit written as 0 to 9: full-width digits
 * (what some keyboards type) and those of other scripts (Arabic-Indic,
 * Devanagari...) are read as the digits they are instead of being dropped.
 */
export function toAsciiDigits(text: string): string {
  return text.normalize('NFKC').replace(/\p{Nd}/gu, (d) => (d >= '0' && d <= '9' ? d : String(digitValue(d))))
}

const allSame = (digits: string) => /^(\d)\1*$/.test(digits)

const weighted = (digits: string, weights: readonly number[]) =>
  weights.reduce((sum, weight, i) => sum + Number(digits[i]) * weight, 0)

function cpfCheck(digits: string, first: number): number {
  const weights = Array.from({ length: first - 1 }, (_, i) => first - i)
  const r = (weighted(digits, weights) * 10) % 11
  return r === 10 ? 0 : r
}

export function isValidCpf(text: string): boolean {
  const d = onlyDigits(text)
  if (d.length !== CPF_LENGTH || allSame(d)) return false
  return cpfCheck(d, 10) === Number(d[9]) && cpfCheck(d, 11) === Number(d[10])
}

const CNPJ_WEIGHTS_1 = [5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]
const CNPJ_WEIGHTS_2 = [6, ...CNPJ_WEIGHTS_1]

function cnpjCheck(digits: string, weights: readonly number[]): number {
  const r = weighted(digits, weights) % 11
  return r < 2 ? 0 : 11 - r
}

export function isValidCnpj(text: string): boolean {
  const d = onlyDigits(text)
  if (d.length !== CNPJ_LENGTH || allSame(d)) return false
  return cnpjCheck(d, CNPJ_WEIGHTS_1) === Number(d[12]) && cnpjCheck(d, CNPJ_WEIGHTS_2) === Number(d[13])
}

// Separators by the count of digits before them; one is written only when a
// further digit follows, so a partial mask always ends with a digit.
const CPF_SEPARATORS: Record<number, string> = { 3: '.', 6: '.', 9: '-' }
const CNPJ_SEPARATORS: Record<number, string> = { 2: '.', 5: '.', 8: '/', 12: '-' }

/** The display mask of a document number, at most 18 characters. */
export function maskDoc(text: string): string {
  const d = onlyDigits(text).slice(0, CNPJ_LENGTH)
  const separators = d.length <= CPF_LENGTH ? CPF_SEPARATORS : CNPJ_SEPARATORS
  let masked = ''
  for (let i = 0; i < d.length; i++) {
    if (i > 0 && separators[i]) masked += separators[i]
    masked += d[i]
  }
  return masked
}

/** What is wrong with a document number, or null when it may be saved (empty included). */
export function docError(text: string): DocError | null {
  const n = onlyDigits(text).length
  if (n === 0) return null
  if (n < CPF_LENGTH) return 'CPF incompleto'
  if (n === CPF_LENGTH) return isValidCpf(text) ? null : 'CPF inválido'
  if (n < CNPJ_LENGTH) return 'CNPJ incompleto'
  return isValidCnpj(text) ? null : 'CNPJ inválido'
}
