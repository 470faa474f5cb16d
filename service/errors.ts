// Operation failures carry exactly one message text.

export function fail(message: string): never {
  throw new Error(message)
}
