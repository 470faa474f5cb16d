import { readFileSync } from 'node:fs'
import { dirname, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'
import { afterEach, describe, expect, it } from 'vitest'
import { makeService, signInAdmin } from '../../service/testSupport'
import { answerCloseRequests, SETTLE_EVENT, SETTLED_EVENT } from './hostClose'

let stop: (() => void) | null = null
afterEach(() => {
  stop?.()
  stop = null
})

/** Asks as the host does; resolves whether the page took the request, and once it has answered. */
function ask(): { taken: boolean; answered: Promise<void> } {
  const answered = new Promise<void>((resolve) =>
    document.addEventListener(SETTLED_EVENT, () => resolve(), { once: true }),
  )
  return { taken: !document.dispatchEvent(new Event(SETTLE_EVENT, { cancelable: true })), answered }
}

describe("the page's answer to the host's close", () => {
  it('comes once every status change already made is stored', async () => {
    const { service, storage } = makeService({ latencyMs: 20 })
    await signInAdmin(service)
    const p = await service.createProject({
      name: 'P',
      steps: Array.from({ length: 50 }, (_, i) => ({ title: `${i}` })),
    })
    stop = answerCloseRequests(document, () => service.whenSettled())
    for (const step of p.steps) void service.updateStep(step.id, { status: 'doing' })

    const request = ask()
    expect(request.taken).toBe(true)
    await request.answered
    const stored = JSON.parse([...storage.data.values()].find((v) => v.includes('"projects"'))!)
    expect(stored.projects[0].steps.map((s: { status: string }) => s.status)).toEqual(Array(50).fill('doing'))
  })

  it('uses the event names the host dispatches and listens for', () => {
    const header = readFileSync(
      resolve(dirname(fileURLToPath(import.meta.url)), '../../host/src/page_scripts.hpp'),
      'utf8',
    )
    const constant = (name: string) => header.match(new RegExp(`${name} = "([^"]*)"`))?.[1]
    expect([constant('kSettleEvent'), constant('kSettledEvent')]).toEqual([SETTLE_EVENT, SETTLED_EVENT])
  })
})
