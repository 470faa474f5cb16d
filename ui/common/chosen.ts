// A view holds what the user has chosen (the step being edited, the row
// opened) by its id, with null for "nothing chosen". A record whose own id is
// null or missing must never read as the chosen one while nothing is.
import type { Id } from '../../service/types'

/** Whether the record with `id` is the chosen one. */
export const isChosen = (chosen: Id | null, id: unknown): boolean => chosen !== null && id === chosen

/** The chosen record among `items`, or null. */
export function chosenOf<T extends { id: unknown }>(items: readonly T[], chosen: Id | null): T | null {
  return chosen === null ? null : (items.find((item) => item.id === chosen) ?? null)
}
