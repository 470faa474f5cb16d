// Operations called and not yet answered, and who waits for there to be none.
// An answer's receiver may call the next operation right away (a Kanban drop
// stores a status, then an order): the waiters are let go only once a turn of
// the event loop after the last answer has called none.

export interface Settling {
  /** Runs the operation, counting it as unanswered until it settles. */
  answered<T>(operation: () => Promise<T>): Promise<T>
  /** Resolves once every operation called so far, and any it led to, is answered. */
  whenSettled(): Promise<void>
}

export function createSettling(): Settling {
  let unanswered = 0
  let waiters: (() => void)[] = []
  const letWaitersGo = () => {
    if (unanswered > 0 || waiters.length === 0) return
    setTimeout(() => {
      if (unanswered > 0) return
      const waiting = waiters
      waiters = []
      for (const resolve of waiting) resolve()
    }, 0)
  }
  return {
    async answered(operation) {
      unanswered++
      try {
        return await operation()
      } finally {
        unanswered--
        letWaitersGo()
      }
    },
    whenSettled() {
      return new Promise<void>((resolve) => {
        waiters.push(resolve)
        letWaitersGo()
      })
    },
  }
}
