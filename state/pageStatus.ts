// What the whole page must show whoever is signed in: another page of this
// origin wrote the data, and how much of the storage quota the data takes.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { dataService } from '../service/shared'
import type { StorageUse } from '../service/types'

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

  return { changedElsewhere, storageUse }
})
