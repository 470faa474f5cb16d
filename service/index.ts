// The local data service: every operation over the document in local storage.
import { createOperations } from './operations'
import { createRuntime, type Runtime } from './runtime'
import { loadToken, saveToken } from './tokens'
import type { DataService, DataServiceOptions, PageFacilities } from './types'

function pageFacilities(rt: Runtime): PageFacilities {
  return {
    loadToken: () => loadToken(rt.storage),
    saveToken: (token) => saveToken(rt.storage, token),
    changedElsewhere: rt.changedElsewhere,
    onChangedElsewhere: rt.onChangedElsewhere,
    storageUse: rt.storageUse,
    onStorageUse: rt.onStorageUse,
    keptCopy: rt.keptCopy,
    onKeptCopy: rt.onKeptCopy,
    onAccessRefused: rt.onAccessRefused,
    whenSettled: rt.whenSettled,
  }
}

export function createDataService(options: DataServiceOptions = {}): DataService {
  const rt = createRuntime(options)
  return { ...pageFacilities(rt), ...createOperations(rt) }
}

export { newId, normalizeWeight, trimOrNull, USERNAME_MAX } from './values'
export { CHANGED_ELSEWHERE } from './runtime'
export { KEPT_COPY_DETAIL, KEPT_COPY_SUMMARY } from './document'
export { NEARLY_FULL_SUMMARY, nearlyFullDetail, nextWarning, QUOTA_BYTES } from './capacity'
export { countSteps, isCompleted, summarizeProject, summarizeTemplate } from './records'
export { isStepStatus } from './storedFields'
export { ADMINS_ONLY } from './guards'
export { addTime, startProfiling, takeAnswerWait } from './profile'
export type * from './types'
