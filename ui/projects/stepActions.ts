// The step actions of the open project. The screen that hosts the project
// panel provides them once (it alone calls the store); every step view
// below it injects them instead of relaying events up through each level.
import { inject, provide, type InjectionKey } from 'vue'
import type { Id, StepDraft, StepPatch, StepStatus } from '../../service/types'

export interface StepActions {
  /** Changes one or more fields of a step. */
  update(id: Id, patch: StepPatch): unknown
  /** Adds a step at the end of the open project. */
  add(draft: StepDraft): unknown
  /** Removes a step (no question asked). */
  remove(id: Id): unknown
  /** Stores a new order: the ids of all the project's steps. */
  reorder(ids: Id[]): unknown
  /** A step put into another status column: its new status, then the new order. */
  move(id: Id, status: StepStatus, ids: Id[]): unknown
}

const STEP_ACTIONS: InjectionKey<StepActions> = Symbol('stepActions')

export function provideStepActions(actions: StepActions): void {
  provide(STEP_ACTIONS, actions)
}

export function useStepActions(): StepActions {
  const actions = inject(STEP_ACTIONS, null)
  if (!actions) throw new Error('step views need the step actions of a hosting screen')
  return actions
}

/** The injection key, for tests that mount a step view on its own. */
export const stepActionsKey = STEP_ACTIONS
