// Accounts, in user name order as last fetched; new ones after them.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { dataService } from '../service/shared'
import type { Id, NewUserInput, PublicUser, Role } from '../service/types'
import { withLoading } from './loading'

export const useUsersStore = defineStore('users', () => {
  const users = ref<PublicUser[]>([])
  const loading = ref(false)

  async function fetchAll(): Promise<void> {
    await withLoading(loading, async () => {
      users.value = await dataService().listUsers()
    })
  }

  /** The new account shows last, unsorted, until the next fetch. */
  async function create(input: NewUserInput): Promise<PublicUser> {
    const made = await dataService().createUser(input)
    users.value.push(made)
    return made
  }

  async function updateRole(userId: Id, role: Role): Promise<PublicUser> {
    const changed = await dataService().updateUserRole(userId, role)
    users.value = users.value.map((user) => (user.id === userId ? changed : user))
    return changed
  }

  async function remove(userId: Id): Promise<void> {
    await dataService().removeUser(userId)
    users.value = users.value.filter((user) => user.id !== userId)
  }

  return { users, loading, fetchAll, create, updateRole, remove }
})
