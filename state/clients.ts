// Clients, kept in name order.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { dataService } from '../service/shared'
import type { Client, ClientInput, Id } from '../service/types'
import { byName } from '../service/order'
import { withLoading } from './loading'

// Locale-aware and stable, the same order listClients gives.
const inNameOrder = (clients: readonly Client[]) => byName(clients, (client) => client.name)

export const useClientsStore = defineStore('clients', () => {
  const clients = ref<Client[]>([])
  const loading = ref(false)

  async function fetchAll(): Promise<void> {
    await withLoading(loading, async () => {
      clients.value = await dataService().listClients()
    })
  }

  async function create(input: ClientInput): Promise<Client> {
    const made = await dataService().createClient(input)
    clients.value = inNameOrder([...clients.value, made])
    return made
  }

  async function update(clientId: Id, input: ClientInput): Promise<Client> {
    const changed = await dataService().updateClient(clientId, input)
    clients.value = inNameOrder(clients.value.map((client) => (client.id === clientId ? changed : client)))
    return changed
  }

  /** The project lists keep the removed client's name until they are fetched again. */
  async function remove(clientId: Id): Promise<void> {
    await dataService().removeClient(clientId)
    clients.value = clients.value.filter((client) => client.id !== clientId)
  }

  return { clients, loading, fetchAll, create, update, remove }
})
