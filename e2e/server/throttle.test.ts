// Failed sign-ins over HTTP: past five for one user name (and so for one
// address) the server refuses further attempts, with the wrong password's
// text and status 429, even with the right password; sessions already open
// go on working. The arithmetic of the delays is the server's own unit test.
import { afterAll, beforeAll, expect, it } from 'vitest'
import { ADMIN_PASSWORD } from '../../service/testSupport'
import { freshDatabase } from './database'
import { post } from './http'
import { startServer, type RunningServer } from './serverProcess'

let server: RunningServer
beforeAll(async () => {
  server = await startServer({ databaseUrl: freshDatabase('obrivo_throttle'), adminPassword: ADMIN_PASSWORD })
})
afterAll(async () => {
  await server?.stop()
})

it('refuses sign-ins after five failures, before checking the password', async () => {
  const base = server.baseUrl
  const login = (username: string, password: string) => post(base, 'login', [{ username, password }])
  const good = await login('admin', ADMIN_PASSWORD)
  expect(good.status).toBe(200)
  const answers: number[] = []
  for (let i = 0; i < 5; i++) answers.push((await login('admin', 'errada')).status)
  // A wrong password's own status, five times alike.
  expect(new Set(answers).size).toBe(1)
  expect([400, 401]).toContain(answers[0])

  for (const [username, password] of [
    ['admin', ADMIN_PASSWORD],
    ['outro', 'qualquer-senha'],
  ]) {
    const r = await login(username, password)
    expect([r.status, r.body], username).toEqual([429, { error: 'Usuário ou senha inválidos' }])
  }
  const me = await post(base, 'me', [], good.body.token)
  expect([me.status, me.body?.username]).toEqual([200, 'admin'])
})
