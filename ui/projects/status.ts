// The step statuses as the workspace shows them, in the data service's order.
import { STEP_STATUSES, type StepStatus } from '../../service/types'

export interface StatusOption {
  value: StepStatus
  label: string
  /** Icon-font name. */
  icon: string
}

const SHOWN: Record<StepStatus, Omit<StatusOption, 'value'>> = {
  todo: { label: 'A fazer', icon: 'circle' },
  doing: { label: 'Em andamento', icon: 'spinner' },
  done: { label: 'Concluída', icon: 'check-circle' },
}

export const STATUS_OPTIONS: readonly StatusOption[] = STEP_STATUSES.map((value) => ({ value, ...SHOWN[value] }))

/** The option of a status; an unknown value reads as "A fazer". */
export function statusOption(value: StepStatus): StatusOption {
  return STATUS_OPTIONS.find((o) => o.value === value) ?? STATUS_OPTIONS[0]
}
