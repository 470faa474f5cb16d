// The client dialog's form: built afresh from the client in edit at every
// opening, and savable only with a name and a document without a message.
import type { Client } from '../../service/types'
import { docError } from './cpfCnpj'

/** What the dialog holds and sends, as typed (the data service trims). */
export interface ClientForm {
  name: string
  doc: string
  email: string
}

export function clientFormFor(client: Client | null): ClientForm {
  return { name: client?.name ?? '', doc: client?.doc ?? '', email: client?.email ?? '' }
}

export function canSaveClient(form: ClientForm): boolean {
  return form.name.trim() !== '' && docError(form.doc) === null
}

/** A stored optional text as a cell shows it; null when there is nothing to show. */
export function shownText(text: string | null | undefined): string | null {
  return text && text.trim() !== '' ? text : null
}
