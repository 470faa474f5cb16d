// The loading flag every store raises around a load.
import type { Ref } from 'vue'
import { errorText } from './errorText'

/**
 * Runs `load` with `flag` raised and lowers it however the load ends. With
 * `error`, that message is cleared as the load starts and holds the failure's
 * text if it fails. A failure passes on either way.
 */
export async function withLoading(
  flag: Ref<boolean>,
  load: () => Promise<void>,
  error?: Ref<string | null>,
): Promise<void> {
  flag.value = true
  if (error) error.value = null
  try {
    await load()
  } catch (failure) {
    if (error) error.value = errorText(failure)
    throw failure
  } finally {
    flag.value = false
  }
}
