// Every operation of the data service, gathered from the modules that define
// them. The service's type is derived from this object, and the tests
// enumerate the operations from it: a new operation is one function in its
// module (plus its tests).
import { clientOps } from './clientOps'
import { projectOps } from './projectOps'
import type { Runtime } from './runtime'
import { sessionOps } from './sessionOps'
import { stepOps } from './stepOps'
import { templateOps } from './templateOps'
import { userOps } from './userOps'

export function createOperations(rt: Runtime) {
  return {
    ...sessionOps(rt),
    ...projectOps(rt),
    ...stepOps(rt),
    ...templateOps(rt),
    ...clientOps(rt),
    ...userOps(rt),
  }
}

export type Operations = ReturnType<typeof createOperations>
export type OperationName = keyof Operations
