// Keeping the clients that projects can be linked to.
import { fail } from './errors'
import { byName } from './order'
import { copyClient } from './records'
import type { Runtime } from './runtime'
import type { Client, ClientInput, Id } from './types'
import { newId, timestamp, trimOrNull, trimText } from './values'

export function clientOps(rt: Runtime) {
  return {
    listClients(): Promise<Client[]> {
      return rt.read(async (tx) => {
        await tx.requireUser()
        return byName(tx.db.clients, (c) => String(c.name)).map(copyClient)
      })
    },

    createClient(input: ClientInput): Promise<Client> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const name = trimText(input?.name)
        if (name === '') fail('name is required')
        const client: Client = {
          id: newId(),
          name,
          doc: trimOrNull(input.doc),
          email: trimOrNull(input.email),
          created_at: timestamp(rt.now()),
        }
        tx.db.clients.push(client)
        return copyClient(client)
      })
    },

    updateClient(clientId: Id, input: ClientInput): Promise<Client> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const client = tx.db.clients.find((c) => c.id === clientId) ?? fail('Cliente não encontrado')
        const name = trimText(input?.name)
        if (name === '') fail('name is required')
        client.name = name
        client.doc = trimOrNull(input.doc)
        client.email = trimOrNull(input.email)
        return copyClient(client)
      })
    },

    removeClient(clientId: Id): Promise<void> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        tx.db.clients = tx.db.clients.filter((c) => c.id !== clientId)
        for (const p of tx.db.projects) {
          if (p.client_id === clientId) p.client_id = null
        }
      })
    },
  }
}
