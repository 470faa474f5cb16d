// What the whole page must show whoever is signed in: another page of this
// origin wrote the data, how much of the storage quota the data takes, and
// stored data that a save kept aside because it was damaged.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { dataService } from '../service/shared'
import type { KeptCopy, StorageUse } from '../service/types'

export const usePageStatusStore = defineStore('pageStatus', () => {
  // Once another page wrote the data, this page must be reloaded before it
  // may read or write again.
  const changedElsewhere = ref(dataService().changedElsewhere())
  dataService().onChangedElsewhere(() => {
    changedElsewhere.value = true
  })
  // The shell warns before the storage is full.
  const storageUse = ref<StorageUse | null>(dataService().storageUse())
  dataService().onStorageUse((use) => {
    storageUse.value = use
  })

  // The shell tells the user once of each copy kept.
  const keptCopy = ref<KeptCopy | null>(dataService().keptCopy?.() ?? null)
  dataService().onKeptCopy?.((copy) => {
    keptCopy.value = copy
  })

  return { changedElsewhere, storageUse, keptCopy }
})
