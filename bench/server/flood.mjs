// Wrong sign-ins in a row from 127.0.0.2, in a process of their own so that
// the callers measured meanwhile do not share its event loop. Arguments: the
// server's base URL, the count, the user name. Says "ready" once started and
// begins at the first line on its standard input; then prints the statuses and
// times.
import { Agent, request } from 'node:http'

const [base, count, username] = process.argv.slice(2)
const url = new URL(base)
const agent = new Agent({ keepAlive: true, maxSockets: 1, localAddress: '127.0.0.2' })
const body = JSON.stringify([{ username, password: 'senha-errada' }])

function call() {
  const started = performance.now()
  return new Promise((resolve) => {
    const req = request(
      {
        host: url.hostname,
        port: url.port,
        path: '/api/v1/login',
        method: 'POST',
        agent,
        headers: { 'content-type': 'application/json', 'content-length': Buffer.byteLength(body) },
      },
      (res) => {
        res.resume()
        res.on('end', () => resolve({ status: res.statusCode, ms: performance.now() - started }))
      },
    )
    req.on('error', () => resolve({ status: 0, ms: performance.now() - started }))
    req.end(body)
  })
}

console.log('ready')
await new Promise((resolve) => process.stdin.once('data', resolve))
process.stdin.pause()
const answers = []
const started = performance.now()
for (let i = 0; i < Number(count); i++) answers.push(await call())
agent.destroy()
console.log(JSON.stringify({ answers, wallMs: performance.now() - started }))
