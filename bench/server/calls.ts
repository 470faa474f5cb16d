// Calls to the team server over kept-alive connections, timed one by one, and
// groups of concurrent callers that each make their calls one after another.
import { Agent, request } from 'node:http'

export interface Answer {
  status: number
  body: string
  ms: number
}

export interface Caller {
  call(operation: string, args: unknown[], token?: string): Promise<Answer>
  close(): void
}

/** A caller with its own connections; `localAddress` picks the loopback address it calls from. */
export function caller(baseUrl: string, localAddress?: string): Caller {
  const url = new URL(baseUrl)
  const agent = new Agent({ keepAlive: true, maxSockets: 1, localAddress })
  return {
    call(operation, args, token) {
      const body = JSON.stringify(args)
      const headers: Record<string, string | number> = {
        'content-type': 'application/json',
        'content-length': Buffer.byteLength(body),
      }
      if (token) headers.authorization = `Bearer ${token}`
      const started = performance.now()
      return new Promise((resolve, reject) => {
        const req = request(
          { host: url.hostname, port: url.port, path: `/api/v1/${operation}`, method: 'POST', agent, headers },
          (res) => {
            const chunks: Buffer[] = []
            res.on('data', (c: Buffer) => chunks.push(c))
            res.on('end', () =>
              resolve({
                status: res.statusCode ?? 0,
                body: Buffer.concat(chunks).toString('utf8'),
                ms: performance.now() - started,
              }),
            )
            res.on('error', reject)
          },
        )
        req.on('error', reject)
        req.end(body)
      })
    },
    close: () => agent.destroy(),
  }
}

export interface Run {
  ms: number[]
  /** The same times by operation. */
  byOperation: Map<string, number[]>
  errors: number
  statuses: Map<number, number>
  wallMs: number
}

export interface Call {
  operation: string
  args: unknown[]
  token?: string
}

/**
 * `callers` callers at once, each making up to `each` calls in a row;
 * `next(c, i)` gives caller c's i-th call, or null to stop. A failed
 * connection counts as an error (status 0).
 */
export async function concurrently(
  baseUrl: string,
  callers: number,
  each: number,
  next: (c: number, i: number) => Call | null,
  options: { ok?: number; localAddress?: (c: number) => string | undefined } = {},
): Promise<Run> {
  const ok = options.ok ?? 200
  const run: Run = { ms: [], byOperation: new Map(), errors: 0, statuses: new Map(), wallMs: 0 }
  const started = performance.now()
  await Promise.all(
    Array.from({ length: callers }, async (_, c) => {
      const client = caller(baseUrl, options.localAddress?.(c))
      try {
        for (let i = 0; i < each; i++) {
          const call = next(c, i)
          if (!call) break
          const { operation, args, token } = call
          const answer = await client.call(operation, args, token).catch(() => ({ status: 0, body: '', ms: NaN }))
          run.statuses.set(answer.status, (run.statuses.get(answer.status) ?? 0) + 1)
          if (answer.status !== ok) run.errors++
          else {
            run.ms.push(answer.ms)
            const times = run.byOperation.get(operation) ?? []
            times.push(answer.ms)
            run.byOperation.set(operation, times)
          }
        }
      } finally {
        client.close()
      }
    }),
  )
  run.wallMs = performance.now() - started
  return run
}

const sorted = (xs: number[]) => [...xs].sort((a, b) => a - b)

/** The p-th percentile (0–100) by the nearest-rank rule; NaN without samples. */
export function percentile(xs: number[], p: number): number {
  if (!xs.length) return NaN
  const s = sorted(xs)
  return s[Math.min(s.length - 1, Math.max(0, Math.ceil((p / 100) * s.length) - 1))]
}

export const median = (xs: number[]) => percentile(xs, 50)

/** "403×2, 0×1" for the statuses other than `ok`; "" when there are none. */
export function otherStatuses(run: Run, ok = 200): string {
  return [...run.statuses]
    .filter(([status]) => status !== ok)
    .map(([status, n]) => `${status === 0 ? 'no answer' : status}×${n}`)
    .join(', ')
}
