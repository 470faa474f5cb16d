import { describe, expect, it } from 'vitest'
import fc from 'fast-check'
import { docError, isValidCnpj, isValidCpf, maskDoc, onlyDigits, toAsciiDigits } from './cpfCnpj'

// The published modulus-11 rules, written out once more and independently:
// the check digit of a body is 11 minus the weighted sum's remainder, or 0
// when that would be 10 or 11 (CPF: weights count down from length + 1;
// CNPJ: 2..9 from the right, repeating).
function checkDigit(body: number[], weights: number[]): number {
  let sum = 0
  for (let i = 0; i < body.length; i++) sum += body[i] * weights[i]
  const rest = sum % 11
  return rest < 2 ? 0 : 11 - rest
}
const cpfWeights = (n: number) => Array.from({ length: n }, (_, i) => n + 1 - i)
function cnpjWeightList(n: number): number[] {
  // from the right: 2, 3, ..., 9, 2, 3 ...
  const w: number[] = []
  for (let k = 0; k < n; k++) w.unshift(2 + (k % 8))
  return w
}
function oracle(digits: number[], kind: 'cpf' | 'cnpj'): boolean {
  const length = kind === 'cpf' ? 11 : 14
  if (digits.length !== length || digits.every((x) => x === digits[0])) return false
  const weights = kind === 'cpf' ? cpfWeights : cnpjWeightList
  const first = checkDigit(digits.slice(0, length - 2), weights(length - 2))
  const second = checkDigit(digits.slice(0, length - 1), weights(length - 1))
  return first === digits[length - 2] && second === digits[length - 1]
}
function complete(body: number[], kind: 'cpf' | 'cnpj'): number[] {
  const weights = kind === 'cpf' ? cpfWeights : cnpjWeightList
  const withFirst = [...body, checkDigit(body, weights(body.length))]
  return [...withFirst, checkDigit(withFirst, weights(withFirst.length))]
}

describe('document masks and messages', () => {
  it.each([
    ['', '', null],
    ['abc -./', '', null],
    ['ab 12-3', '123', 'CPF incompleto'],
    ['1', '1', 'CPF incompleto'],
    ['1234', '123.4', 'CPF incompleto'],
    ['1234567', '123.456.7', 'CPF incompleto'],
    ['1234567890', '123.456.789-0', 'CPF incompleto'],
    ['52998224725', '529.982.247-25', null],
    ['52998224724', '529.982.247-24', 'CPF inválido'],
    ['11111111111', '111.111.111-11', 'CPF inválido'],
    ['529.982.247-251', '52.998.224/7251', 'CNPJ incompleto'],
    ['1122233300018', '11.222.333/0001-8', 'CNPJ incompleto'],
    ['11222333000181', '11.222.333/0001-81', null],
    ['11.222.333/0001-82', '11.222.333/0001-82', 'CNPJ inválido'],
    ['00000000000000', '00.000.000/0000-00', 'CNPJ inválido'],
    ['112223330001810', '11.222.333/0001-81', 'CNPJ inválido'],
  ])('%j masks to %j with message %j', (typed, mask, message) => {
    expect(maskDoc(typed)).toBe(mask)
    expect(docError(typed)).toBe(message)
  })

  it('reads only ASCII digits and takes null', () => {
    expect(onlyDigits(null)).toBe('')
    expect(onlyDigits('a1٢3 b')).toBe('13')
  })

  it('drops the separator with the digit after it', () => {
    expect(maskDoc(onlyDigits('123.4').slice(0, -1))).toBe('123')
  })

  it('needs the check digit 0 where the remainder is 10 (CPF) or below 2 (CNPJ)', () => {
    // 123.456.789: first remainder 10; 10.000.000/0003: first remainder 0; .../0009: remainder 1
    expect(isValidCpf('123.456.789-09')).toBe(true)
    expect(isValidCpf('123.456.789-19')).toBe(false)
    expect(isValidCnpj('10.000.000/0003-07')).toBe(true)
    expect(isValidCnpj('10.000.000/0009-00')).toBe(true)
    expect(isValidCnpj('10.000.000/0009-10')).toBe(false)
  })
})

const digitsOf = (length: number) => fc.array(fc.integer({ min: 0, max: 9 }), { minLength: length, maxLength: length })

describe('check digits agree with the modulus-11 rules', () => {
  it.each([
    ['cpf', isValidCpf, 11],
    ['cnpj', isValidCnpj, 14],
  ] as const)('%s on random numbers, masked or not', (kind, valid, length) => {
    fc.assert(
      fc.property(digitsOf(length), fc.boolean(), (digits, masked) => {
        const text = digits.join('')
        expect(valid(masked ? maskDoc(text) : text)).toBe(oracle(digits, kind))
      }),
    )
  })

  it.each([
    ['cpf', isValidCpf, 9],
    ['cnpj', isValidCnpj, 12],
  ] as const)('%s on generated valid numbers, and with a digit changed', (kind, valid, bodyLength) => {
    fc.assert(
      fc.property(digitsOf(bodyLength), fc.nat(), fc.integer({ min: 1, max: 9 }), (body, at, shift) => {
        const digits = complete(body, kind)
        const text = digits.join('')
        expect(valid(text)).toBe(oracle(digits, kind))
        expect(docError(maskDoc(text)) === null).toBe(oracle(digits, kind))
        const changed = [...digits]
        const i = at % changed.length
        changed[i] = (changed[i] + shift) % 10
        expect(valid(changed.join(''))).toBe(oracle(changed, kind))
      }),
    )
  })
})

describe('toAsciiDigits', () => {
  it.each([
    ['full-width', '１２３．４５６', '123.456'],
    ['Arabic-Indic', '٠١٢٣٤٥٦٧٨٩', '0123456789'],
    ['Extended Arabic-Indic', '۰۱۲۳۴۵۶۷۸۹', '0123456789'],
    ['Devanagari', '०१२३४५६७८९', '0123456789'],
    ['Bengali', '০১২৩৪৫৬৭৮৯', '0123456789'],
    ['mathematical bold', '𝟎𝟏𝟗', '019'],
    ['letters and ASCII', 'ab 12-3', 'ab 12-3'],
  ])('%s digits read as 0 to 9', (_name, text, ascii) => {
    expect(toAsciiDigits(text)).toBe(ascii)
  })
})
