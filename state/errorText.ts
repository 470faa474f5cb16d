// The message text of a failure, as the stores keep it in `error`.
export function errorText(failure: unknown): string {
  if (failure instanceof Error) return failure.message
  if (typeof failure === 'string') return failure
  return String(failure)
}
