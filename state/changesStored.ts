// What the page waits for before it may be closed.
import { dataService } from '../service/shared'

/**
 * Resolves once every change the page has made (shown at once or not) has
 * been answered and stored, or has failed; see the data service's whenSettled.
 */
export function whenChangesStored(): Promise<void> {
  return dataService().whenSettled()
}
