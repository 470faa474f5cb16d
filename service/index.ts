// The local data service: every operation over the document in local storage.
import { clientOps } from './clientOps'
import { projectOps } from './projectOps'
import { createRuntime } from './runtime'
import { sessionOps } from './sessionOps'
import { stepOps } from './stepOps'
import { templateOps } from './templateOps'
import { loadToken, saveToken } from './tokens'
import type { DataService, DataServiceOptions } from './types'
import { userOps } from './userOps'

export function createDataService(options: DataServiceOptions = {}): DataService {
  const rt = createRuntime(options)
  return {
    loadToken: () => loadToken(rt.storage),
    saveToken: (token) => saveToken(rt.storage, token),
    changedElsewhere: rt.changedElsewhere,
    onChangedElsewhere: rt.onChangedElsewhere,
    storageUse: rt.storageUse,
    onStorageUse: rt.onStorageUse,
    ...sessionOps(rt),
    ...projectOps(rt),
    ...stepOps(rt),
    ...templateOps(rt),
    ...clientOps(rt),
    ...userOps(rt),
  }
}

export { newId, normalizeWeight, trimOrNull, USERNAME_MAX } from './values'
export { CHANGED_ELSEWHERE } from './runtime'
export { NEARLY_FULL_SUMMARY, nearlyFullDetail, nextWarning, QUOTA_BYTES } from './capacity'
export { isCompleted, summarizeProject, summarizeTemplate } from './records'
export type * from './types'
