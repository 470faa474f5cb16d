// A user's text inside one of the page's own messages ("Excluir o projeto
// "Site"? Esta ação não pode ser desfeita."). The page's texts never hold a
// straight double quotation mark except around such a name, so the name is
// everything between the first and the last of them, quotation marks inside
// the name included. The message is drawn with that part set apart (in a
// <bdi>), so that direction marks in the name cannot turn the page's words
// around it; the text read stays the same.

/** A name as messages show it: between straight double quotation marks. */
export const quoted = (name: string) => `"${name}"`

/** A message cut around the name it quotes; the quotation marks stay outside the name. */
export interface QuotedParts {
  before: string
  name: string
  after: string
}

/** The parts of a message that quotes a name, or null when it quotes none. */
export function quotedParts(message: string): QuotedParts | null {
  const first = message.indexOf('"')
  const last = message.lastIndexOf('"')
  if (first < 0 || last === first) return null
  return { before: message.slice(0, first + 1), name: message.slice(first + 1, last), after: message.slice(last) }
}
