import { describe, expect, it } from 'vitest'
import { quoted, quotedParts } from './quotedName'

describe('quotedParts', () => {
  it.each([
    [
      `Excluir o projeto ${quoted('Site')}? Esta ação não pode ser desfeita.`,
      { before: 'Excluir o projeto "', name: 'Site', after: '"? Esta ação não pode ser desfeita.' },
    ],
    // Quotation marks inside the name belong to the name.
    [
      `Excluir o cliente ${quoted('A "B" C')}? Projetos vinculados ficarão sem cliente.`,
      { before: 'Excluir o cliente "', name: 'A "B" C', after: '"? Projetos vinculados ficarão sem cliente.' },
    ],
    [`Excluir o usuário ${quoted('\u202eana')}?`, { before: 'Excluir o usuário "', name: '\u202eana', after: '"?' }],
    [quoted(''), { before: '"', name: '', after: '"' }],
    [quoted('"'), { before: '"', name: '"', after: '"' }],
  ])('cuts %j around its name', (message, parts) => {
    expect(quotedParts(message)).toEqual(parts)
    expect(Object.values(parts).join('')).toBe(message)
  })

  it.each(['Projeto excluído', 'Aspas "soltas', ''])('finds no name in %j', (message) => {
    expect(quotedParts(message)).toBeNull()
  })
})
