import { createDataService } from './index'
import type { DataService } from './types'

// The one data service the page uses. Created on first use, which writes the
// console notice once per page load. Tests swap in their own instance.
let shared: DataService | null = null

export function dataService(): DataService {
  if (!shared) {
    shared = createDataService()
    console.info('[quadrilo] modo MOCK ativo — dados persistidos em localStorage')
  }
  return shared
}

export function setDataService(service: DataService | null): void {
  shared = service
}
