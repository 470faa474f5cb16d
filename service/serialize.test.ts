// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { serializeDb } from './serialize'
import type { MockDb } from './types'

describe('serializeDb', () => {
  it('gives JSON.stringify of the four lists, and rebuilds only forgotten records', () => {
    const db = {
      users: [{ id: 'u', extra: [1, { a: 'x"y' }] }],
      clients: [],
      templates: [
        { id: 't', steps: [] },
        { id: 't2', steps: [{ id: 's' }] },
      ],
      projects: [{ id: 'p', steps: [{ id: 's', title: 'Ação — ✓' }] }],
    } as unknown as MockDb
    const texts = new WeakMap<object, string>()
    expect(serializeDb(db, texts)).toBe(JSON.stringify(db))
    const p = db.projects[0] as any
    p.name = 'changed'
    expect(serializeDb(db, texts)).not.toContain('changed')
    texts.delete(p)
    expect(serializeDb(db, texts)).toBe(JSON.stringify(db))
    expect(serializeDb({ users: [], clients: [], templates: [], projects: [] }, texts)).toBe(
      '{"users":[],"clients":[],"templates":[],"projects":[]}',
    )
  })
})
