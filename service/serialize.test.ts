// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { serializeDb } from './serialize'
import type { MockDb } from './types'

const doc = (value: unknown) => value as MockDb

describe('serializeDb', () => {
  it.each([
    [
      'records with extra fields, quotes and characters beyond Latin-1',
      doc({
        users: [{ id: 'u', extra: [1, { a: 'x"y' }] }],
        clients: [],
        templates: [
          { id: 't', steps: [] },
          { id: 't2', steps: [{ id: 's' }] },
        ],
        projects: [{ id: 'p', steps: [{ id: 's', title: 'Ação — ✓' }] }],
      }),
      '{"users":[{"id":"u","extra":[1,{"a":"x\\"y"}]}],"clients":[],"templates":[{"id":"t","steps":[]},{"id":"t2","steps":[{"id":"s"}]}],"projects":[{"id":"p","steps":[{"id":"s","title":"Ação — ✓"}]}]}',
    ],
    [
      'an empty document',
      doc({ users: [], clients: [], templates: [], projects: [] }),
      '{"users":[],"clients":[],"templates":[],"projects":[]}',
    ],
    [
      'lists in their fixed order, other keys left out',
      doc({ projects: [{ id: 'p' }], other: 1, templates: [], clients: [], users: [{ id: 'u' }] }),
      '{"users":[{"id":"u"}],"clients":[],"templates":[],"projects":[{"id":"p"}]}',
    ],
  ])('%s', (_, db, text) => {
    expect(serializeDb(db)).toBe(text)
  })

  it('each save holds what the records hold now, also after earlier saves of the same records', () => {
    const db = doc({
      users: [],
      clients: [],
      templates: [],
      projects: [{ id: 'p', steps: [{ id: 's', status: 'todo' }] }],
    })
    serializeDb(db)
    db.projects[0].steps[0].status = 'done'
    db.projects[0].steps.push({ id: 's2' } as MockDb['projects'][0]['steps'][0])
    expect(JSON.parse(serializeDb(db)).projects[0].steps).toEqual([{ id: 's', status: 'done' }, { id: 's2' }])
  })
})
