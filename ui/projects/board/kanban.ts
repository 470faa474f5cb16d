// The board's rules: its three columns, which cards a search shows, the note
// under a column, and the order a drop stores (every step of the project,
// column by column, top to bottom).
import type { Id, Step, StepStatus } from '../../../service/types'
import { STATUS_OPTIONS, statusOption } from '../status'

/** The columns, one per status, in the statuses' order. */
export const KANBAN_COLUMNS = STATUS_OPTIONS

export type ColumnLists = Record<StepStatus, Step[]>

/**
 * The steps of each status by position (equal positions keep their order); the
 * records themselves, not copies. A status that is none of the three (data
 * changed by hand) reads as "A fazer", as the status pickers show it.
 */
export function buildColumns(steps: readonly Step[]): ColumnLists {
  const columns: ColumnLists = { todo: [], doing: [], done: [] }
  for (const step of [...steps].sort((a, b) => a.position - b.position))
    columns[statusOption(step.status).value].push(step)
  return columns
}

/** The ids of every step in board order: "A fazer" top to bottom, then "Em andamento", then "Concluída". */
export function boardOrder(columns: ColumnLists): Id[] {
  return KANBAN_COLUMNS.flatMap((column) => columns[column.value].map((step) => step.id))
}

/** The search text as it is matched: trimmed and lower-cased. */
export const searchQuery = (text: string) => text.trim().toLowerCase()

/** The cards a column shows for a query: all of them without one. */
export function shownCards(list: readonly Step[], query: string): readonly Step[] {
  return query ? list.filter((step) => step.title.toLowerCase().includes(query)) : list
}

/** The dashed note under a column's cards, if any. */
export function columnNote(shown: number, query: string): string | null {
  if (shown > 0) return null
  return query ? 'nenhuma etapa' : 'arraste para cá'
}
