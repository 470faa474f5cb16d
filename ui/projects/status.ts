// The three step statuses as the workspace shows them, in this order.
import type { StepStatus } from '../../service/types'

export interface StatusOption {
  value: StepStatus
  label: string
  /** Icon-font name. */
  icon: string
}

export const STATUS_OPTIONS: readonly StatusOption[] = [
  { value: 'todo', label: 'A fazer', icon: 'circle' },
  { value: 'doing', label: 'Em andamento', icon: 'spinner' },
  { value: 'done', label: 'Concluída', icon: 'check-circle' },
]

/** The option of a status; an unknown value reads as "A fazer". */
export function statusOption(value: StepStatus): StatusOption {
  return STATUS_OPTIONS.find((o) => o.value === value) ?? STATUS_OPTIONS[0]
}
