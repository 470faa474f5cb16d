// Finds an order of whole operations that explains a concurrent history: each
// operation took effect at one moment between its sending and its answer, and
// each caller's operations in the order it made them. Depth-first over the
// callers' next operations, keeping an order only while every answer matches
// the model at that point, and accepting it only when the final state equals
// the stored one. States already tried with the same progress are skipped.

export interface Recorded<Op> {
  caller: number
  op: Op
  sent: number
  answered: number
  /** The answer, or undefined on failure. */
  result: unknown
  error: string | null
}

export interface LinearModel<State, Op> {
  /** The state after `rec`, or null when its answer does not fit `state`. */
  apply(state: State, rec: Recorded<Op>): State | null
  key(state: State): string
}

/** An order (indices into each caller's list, as [caller, n]) that explains the history, or null. */
export function linearize<State, Op>(
  model: LinearModel<State, Op>,
  initial: State,
  byCaller: Recorded<Op>[][],
  final: (state: State) => boolean,
  budget = 2_000_000,
): [number, number][] | null {
  const seen = new Set<string>()
  const next = byCaller.map(() => 0)
  const order: [number, number][] = []
  let visits = 0

  function dfs(state: State): boolean {
    if (++visits > budget) throw new Error('linearization search gave up: too many orders to try')
    if (next.every((n, c) => n === byCaller[c].length)) return final(state)
    const memo = `${next.join(',')}|${model.key(state)}`
    if (seen.has(memo)) return false
    seen.add(memo)
    for (let c = 0; c < byCaller.length; c++) {
      const rec = byCaller[c][next[c]]
      if (!rec) continue
      // Not before an operation of another caller that was answered before this one was sent.
      const forced = byCaller.some((list, o) => o !== c && list[next[o]] && list[next[o]].answered < rec.sent)
      if (forced) continue
      const after = model.apply(state, rec)
      if (after === null) continue
      next[c]++
      order.push([c, next[c] - 1])
      if (dfs(after)) return true
      order.pop()
      next[c]--
    }
    return false
  }

  return dfs(initial) ? order : null
}
