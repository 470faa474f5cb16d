// @vitest-environment node
// Two pages of one origin over the same stored document. Each page has its own
// view of storage; what one page writes reaches the other's view later, with a
// `storage` event there, as in a browser.
import { describe, expect, it, vi } from 'vitest'
import { memoryCrossPageGuard, type CrossPageGuard } from './crossPage'
import { createDataService } from './index'
import { CHANGED_ELSEWHERE } from './runtime'
import { ADMIN_PASSWORD, DOC, failure, FAST_HASH, memoryStorage, signInAdmin, type MemoryStorage } from './testSupport'
import type { DataService } from './types'

interface Page {
  service: DataService
  view: MemoryStorage
  events: EventTarget
}

function storageEvent(key: string | null, storageArea: unknown = undefined): Event {
  return Object.assign(new Event('storage'), { key, storageArea })
}

function pageOver(view: MemoryStorage, events = new EventTarget(), crossPage: CrossPageGuard | null = null): Page {
  const service = createDataService({
    storage: view,
    storageEvents: events,
    crossPage,
    adminPassword: ADMIN_PASSWORD,
    latencyMs: 0,
    hashIterations: FAST_HASH,
  })
  return { service, view, events }
}

/** Two pages opened over the same stored data; `deliver` carries the writes made so far over to the other page. */
function twoPages(initial: Record<string, string> = {}) {
  const pending: (() => void)[] = []
  const guard = memoryCrossPageGuard()
  const pages = [pageOver(memoryStorage(initial), undefined, guard), pageOver(memoryStorage(initial), undefined, guard)]
  pages.forEach((page, i) => {
    const other = pages[1 - i]
    const set = page.view.setItem
    page.view.setItem = (key, value) => {
      set(key, value)
      pending.push(() => {
        other.view.data.set(key, value)
        other.events.dispatchEvent(storageEvent(key))
      })
    }
    const remove = page.view.removeItem
    page.view.removeItem = (key) => {
      remove(key)
      pending.push(() => {
        other.view.data.delete(key)
        other.events.dispatchEvent(storageEvent(key))
      })
    }
  })
  const deliver = () => pending.splice(0).forEach((f) => f())
  return { a: pages[0], b: pages[1], deliver }
}

describe('another page writing the same document', () => {
  /** Storage with the administrator's session and one client, as both pages find it when they open. */
  async function signedInStorage(): Promise<Record<string, string>> {
    const seed = pageOver(memoryStorage())
    await signInAdmin(seed.service)
    await seed.service.createClient({ name: 'Primeiro' })
    return Object.fromEntries(seed.view.data)
  }

  it('of two saves at the same moment, one is made and the other refused; neither page writes afterwards', async () => {
    const { a, b, deliver } = twoPages(await signedInStorage())
    await Promise.all([a.service.listClients(), b.service.listClients()])
    // Neither page's view holds the other's write when it saves.
    const saves = await Promise.allSettled([
      a.service.createClient({ name: 'Da janela A' }),
      b.service.createClient({ name: 'Da janela B' }),
    ])
    deliver()
    expect(saves.map((r) => r.status)).toEqual(['fulfilled', 'rejected'])
    expect((saves[1] as PromiseRejectedResult).reason.message).toBe(CHANGED_ELSEWHERE)
    expect(b.service.changedElsewhere()).toBe(true)
    for (const page of [a, b]) expect(page.view.data.get(DOC)).toContain('Da janela A')
    const writes = b.view.writes
    expect(await failure(b.service.createClient({ name: 'Depois' }))).toBe(CHANGED_ELSEWHERE)
    expect(await failure(b.service.listClients())).toBe(CHANGED_ELSEWHERE)
    expect(await failure(b.service.login({ username: 'admin', password: ADMIN_PASSWORD }))).toBe(CHANGED_ELSEWHERE)
    expect(b.view.writes).toBe(writes)
    await expect(a.service.createClient({ name: 'Depois' })).resolves.toMatchObject({ name: 'Depois' })
  })

  it('without the cross-page lock, overlapping writes stop both pages once they see each other', async () => {
    const pending: (() => void)[] = []
    const initial = await signedInStorage()
    const pages = [pageOver(memoryStorage(initial)), pageOver(memoryStorage(initial))]
    pages.forEach((page, i) => {
      const set = page.view.setItem
      page.view.setItem = (key, value) => {
        set(key, value)
        pending.push(() => {
          pages[1 - i].view.data.set(key, value)
          pages[1 - i].events.dispatchEvent(storageEvent(key))
        })
      }
    })
    const [a, b] = pages
    await a.service.createClient({ name: 'Da janela A' })
    await b.service.createClient({ name: 'Da janela B' })
    pending.splice(0).forEach((f) => f())
    for (const page of [a, b]) {
      expect(page.service.changedElsewhere()).toBe(true)
      expect(await failure(page.service.createClient({ name: 'Depois' }))).toBe(CHANGED_ELSEWHERE)
    }
  })

  it("a page that sees the other page's write leaves it in place; a page opened afterwards reads it", async () => {
    const { a, b, deliver } = twoPages(await signedInStorage())
    await b.service.listClients()
    await a.service.createClient({ name: 'Da janela A' })
    deliver()
    const stored = b.view.data.get(DOC)
    expect(await failure(b.service.createClient({ name: 'Da janela B' }))).toBe(CHANGED_ELSEWHERE)
    deliver()
    expect(b.view.data.get(DOC)).toBe(stored)
    expect(a.service.changedElsewhere()).toBe(false)
    expect((await a.service.listClients()).map((c) => c.name)).toEqual(['Da janela A', 'Primeiro'])
    const reloaded = pageOver(memoryStorage(Object.fromEntries(b.view.data)))
    expect((await reloaded.service.listClients()).map((c) => c.name)).toEqual(['Da janela A', 'Primeiro'])
  })

  it('tells its listeners once, when the first write of the other page arrives', async () => {
    const { a, b, deliver } = twoPages(await signedInStorage())
    await b.service.listClients()
    const seen = vi.fn()
    const stop = b.service.onChangedElsewhere(seen)
    const other = vi.fn()
    b.service.onChangedElsewhere(other)()
    await a.service.createClient({ name: 'Um' })
    await a.service.createClient({ name: 'Dois' })
    deliver()
    expect(seen).toHaveBeenCalledTimes(1)
    expect(other).not.toHaveBeenCalled()
    stop()
  })

  it('a read does not wait for the save count once it has one; a count moved by the other page stops this one when it arrives', async () => {
    const shared = memoryCrossPageGuard()
    const answers: (() => void)[] = []
    // The count answers only when the test lets it, as a slow store would.
    const slow: CrossPageGuard = {
      ...shared,
      version: () => new Promise((resolve) => answers.push(() => void shared.version().then(resolve))),
    }
    const initial = await signedInStorage()
    const a = pageOver(memoryStorage(initial), undefined, shared)
    const b = pageOver(memoryStorage(initial), undefined, slow)
    const first = b.service.listClients()
    await vi.waitFor(() => expect(answers).toHaveLength(1))
    answers.shift()?.()
    await first
    const seen = vi.fn()
    b.service.onChangedElsewhere(seen)
    await a.service.createClient({ name: 'Da janela A' })
    // The read answers from what this page holds while the count is on its way.
    expect((await b.service.listClients()).map((c) => c.name)).toEqual(['Primeiro'])
    expect(seen).not.toHaveBeenCalled()
    expect(answers).toHaveLength(1)
    answers.shift()?.()
    await vi.waitFor(() => expect(seen).toHaveBeenCalledTimes(1))
    expect(await failure(b.service.createClient({ name: 'Da janela B' }))).toBe(CHANGED_ELSEWHERE)
  })

  /** A page whose save count is bumped only when the test lets it, as a slow store would, and whose count reads are counted. */
  async function slowBumpPages() {
    const shared = memoryCrossPageGuard()
    const bumps: (() => void)[] = []
    const reads = vi.fn()
    const slow: CrossPageGuard = {
      ...shared,
      version: () => {
        reads()
        return shared.version()
      },
      setVersion: (v) => new Promise((resolve) => bumps.push(() => void shared.setVersion(v).then(resolve))),
    }
    const initial = await signedInStorage()
    const a = pageOver(memoryStorage(initial), undefined, slow)
    const b = pageOver(memoryStorage(initial), undefined, shared)
    await Promise.all([a.service.listClients(), b.service.listClients()])
    reads.mockClear()
    return { a, b, bumps, reads, shared }
  }

  it("a save answers before its count is bumped; another page's save waits for the bump and is refused", async () => {
    const { a, b, bumps } = await slowBumpPages()
    await expect(a.service.createClient({ name: 'Da janela A' })).resolves.toMatchObject({ name: 'Da janela A' })
    expect(bumps).toHaveLength(1)
    const other = b.service.createClient({ name: 'Da janela B' })
    let settled = false
    void other.then(
      () => (settled = true),
      () => (settled = true),
    )
    // This page reads on meanwhile.
    expect((await a.service.listClients()).map((c) => c.name)).toEqual(['Da janela A', 'Primeiro'])
    await new Promise((resolve) => setTimeout(resolve, 20))
    expect(settled).toBe(false)

    bumps.shift()?.()
    expect(await failure(other)).toBe(CHANGED_ELSEWHERE)
    expect(a.service.changedElsewhere()).toBe(false)
  })

  it('writes made one right after another compare the count once and bump it once, after the last', async () => {
    const { a, b, bumps, reads, shared } = await slowBumpPages()
    const made = await Promise.all([
      a.service.createClient({ name: 'Um' }),
      a.service.createClient({ name: 'Dois' }),
      a.service.createClient({ name: 'Três' }),
    ])
    expect(made.map((c) => c.name)).toEqual(['Um', 'Dois', 'Três'])
    expect(reads).toHaveBeenCalledTimes(1)
    expect(bumps).toHaveLength(1)
    bumps.shift()?.()
    await vi.waitFor(async () => expect(await shared.version()).toBe(3))

    // The other page sees the count moved; this page goes on, and a later write takes the lock afresh.
    expect(await failure(b.service.createClient({ name: 'Da janela B' }))).toBe(CHANGED_ELSEWHERE)
    const later = a.service.createClient({ name: 'Quatro' })
    await vi.waitFor(() => expect(bumps).toHaveLength(1))
    await expect(later).resolves.toMatchObject({ name: 'Quatro' })
    expect(reads).toHaveBeenCalledTimes(2)
    bumps.shift()?.()
    expect(a.service.changedElsewhere()).toBe(false)
  })

  it('a failing write within a run of writes stores nothing; the others are stored and counted', async () => {
    const { a, bumps, shared } = await slowBumpPages()
    const results = await Promise.allSettled([
      a.service.createClient({ name: 'Um' }),
      a.service.createClient({ name: '' }),
      a.service.createClient({ name: 'Dois' }),
    ])
    expect(results.map((r) => r.status)).toEqual(['fulfilled', 'rejected', 'fulfilled'])
    bumps.shift()?.()
    await vi.waitFor(async () => expect(await shared.version()).toBe(2))
    expect((await a.service.listClients()).map((c) => c.name)).toEqual(['Dois', 'Primeiro', 'Um'])
  })

  it("a read's look at the count does not count this page's own save as another page's", async () => {
    const shared = memoryCrossPageGuard()
    const answers: (() => void)[] = []
    let holding = false
    const slow: CrossPageGuard = {
      ...shared,
      version: () =>
        holding ? new Promise((resolve) => answers.push(() => void shared.version().then(resolve))) : shared.version(),
    }
    const page = pageOver(memoryStorage(await signedInStorage()), undefined, slow)
    await page.service.listClients()
    holding = true
    await page.service.listClients()
    holding = false
    await page.service.createClient({ name: 'Depois' })
    // The read's answer comes after the save and carries the count the save made.
    expect(answers).toHaveLength(1)
    answers.shift()?.()
    await new Promise((resolve) => setTimeout(resolve, 0))
    expect(page.service.changedElsewhere()).toBe(false)
    await expect(page.service.createClient({ name: 'Mais um' })).resolves.toMatchObject({ name: 'Mais um' })
  })

  it("a page that has read nothing yet goes on, and its first operation reads the other page's write", async () => {
    const { a, b, deliver } = twoPages(await signedInStorage())
    await a.service.createClient({ name: 'Da janela A' })
    deliver()
    expect(b.service.changedElsewhere()).toBe(false)
    await b.service.createClient({ name: 'Da janela B' })
    expect((await b.service.listClients()).map((c) => c.name)).toEqual(['Da janela A', 'Da janela B', 'Primeiro'])
  })

  it('the late event of a write this page already holds changes nothing', async () => {
    // The page that wrote was reloaded before the event of its write arrived.
    const page = pageOver(memoryStorage(await signedInStorage()))
    await page.service.listClients()
    page.events.dispatchEvent(storageEvent(DOC))
    expect(page.service.changedElsewhere()).toBe(false)
    await expect(page.service.createClient({ name: 'X' })).resolves.toMatchObject({ name: 'X' })
  })

  it.each([
    ['the session token', 'quadrilo:token', undefined, false],
    ['the theme', 'quadrilo:theme', undefined, false],
    ['the document in another storage area', DOC, { other: true }, false],
    ['the whole storage cleared', null, undefined, true],
    ['the document', DOC, undefined, true],
  ])('a change of %s', async (_name, key, area, counts) => {
    const page = pageOver(memoryStorage(await signedInStorage()))
    await page.service.listClients()
    // What the other page did to the document, as it reaches this page's view.
    if (key === null) page.view.data.clear()
    else if (key === DOC && area === undefined) page.view.data.set(DOC, '{"users":[]}')
    page.events.dispatchEvent(storageEvent(key, area))
    expect(page.service.changedElsewhere()).toBe(counts)
    const create = page.service.createClient({ name: 'X' })
    if (counts) expect(await failure(create)).toBe(CHANGED_ELSEWHERE)
    else await expect(create).resolves.toMatchObject({ name: 'X' })
  })

  it("an event about this page's own storage area counts", async () => {
    const page = pageOver(memoryStorage())
    await signInAdmin(page.service)
    page.view.data.set(DOC, '{"users":[]}')
    page.events.dispatchEvent(storageEvent(DOC, page.view))
    expect(page.service.changedElsewhere()).toBe(true)
  })
})
