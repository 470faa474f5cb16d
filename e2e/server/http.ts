// Raw requests to a server, for what the client never sends.
export interface Answer {
  status: number
  headers: Headers
  body: any
  text: string
}

export async function request(
  baseUrl: string,
  path: string,
  init: { method?: string; body?: string; token?: string; headers?: Record<string, string> } = {},
): Promise<Answer> {
  const headers: Record<string, string> = { ...init.headers }
  if (init.body !== undefined && !('Content-Type' in headers)) headers['Content-Type'] = 'application/json'
  if (init.token) headers.Authorization = `Bearer ${init.token}`
  const r = await fetch(`${baseUrl}${path}`, {
    method: init.method ?? (init.body === undefined ? 'GET' : 'POST'),
    headers,
    body: init.body,
    signal: AbortSignal.timeout(30_000),
  })
  const text = await r.text()
  let body: any
  try {
    body = JSON.parse(text)
  } catch {
    body = undefined
  }
  return { status: r.status, headers: r.headers, body, text }
}

/** POST /api/v1/<operation> with the arguments as given (any JSON, or a raw text). */
export const post = (baseUrl: string, operation: string, args: unknown, token?: string) =>
  request(baseUrl, `/api/v1/${operation}`, {
    body: typeof args === 'string' ? args : JSON.stringify(args),
    token,
  })
