// Placeholder until the data service lands.
import type { DataService, DataServiceOptions } from './types'

export function createDataService(_options: DataServiceOptions = {}): DataService {
  throw new Error('data service not built yet')
}
