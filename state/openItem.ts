// The one project or template a store holds open with its steps, shared by
// the projects and templates stores.
import type { Ref } from 'vue'
import type { Id } from '../service/types'
import { applyPositions } from './steps'

interface OpenItem {
  id: Id
  steps: { id: Id; position: number }[]
}

/**
 * Asks the data service about the open item and hands the answer to `apply`
 * only while that same item is still open: an answer about an item that was
 * closed or replaced meanwhile is not put elsewhere. Asks nothing while no
 * item is open.
 */
export async function whileOpen<T extends OpenItem, A>(
  current: Ref<T | null>,
  ask: (item: T) => Promise<A>,
  apply: (item: T, answer: A) => void,
): Promise<void> {
  const asked = current.value
  if (!asked) return
  const answer = await ask(asked)
  const open = current.value
  if (open?.id === asked.id) apply(open, answer)
}

/**
 * Runs an action on the open item; when it fails, reloads the open item (so
 * what is shown is what is stored) and passes the failure on, or the
 * reload's own failure if that fails too.
 */
export async function reloadOnFailure<T extends OpenItem>(
  current: Ref<T | null>,
  action: () => Promise<unknown>,
  reload: (itemId: Id) => Promise<void>,
): Promise<void> {
  try {
    await action()
  } catch (failure) {
    if (current.value) await reload(current.value.id)
    throw failure
  }
}

/**
 * Shows the new order at once by setting positions on the open item's steps,
 * then stores it. On a failure the open item is reloaded, which puts the
 * stored positions back, and the failure passes on (the reload's own failure
 * instead, if that fails too).
 */
export async function reorderOpen<T extends OpenItem>(
  current: Ref<T | null>,
  stepIds: Id[],
  store: (itemId: Id, stepIds: Id[]) => Promise<unknown>,
  reload: (itemId: Id) => Promise<void>,
): Promise<void> {
  const item = current.value
  if (!item) return
  applyPositions(item.steps, stepIds)
  await reloadOnFailure(current, () => store(item.id, stepIds), reload)
}
