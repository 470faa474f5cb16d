import { describe, expect, it } from 'vitest'
import { byPosition, draftFrom, totalPoints } from './stepDraft'

describe('step drafts', () => {
  it.each([
    ['', 'x', 3, null],
    ['   ', '', 1, null],
    ['  Kickoff ', '', 2, { title: 'Kickoff', description: null, weight: 2 }],
    ['Kickoff', '   ', 1, { title: 'Kickoff', description: null, weight: 1 }],
    ['Kickoff', ' Reunião  ', 5, { title: 'Kickoff', description: 'Reunião', weight: 5 }],
  ])('title %j, description %j, weight %i make %j', (title, description, weight, draft) => {
    expect(draftFrom(title, description, weight)).toEqual(draft)
  })

  it('sums weights and sorts a copy by position, stable', () => {
    const steps = [
      { id: 'a', weight: 2, position: 4 },
      { id: 'b', weight: 5, position: 0 },
      { id: 'c', weight: 1, position: 4 },
    ]
    expect(totalPoints(steps)).toBe(8)
    expect(totalPoints([])).toBe(0)
    expect(byPosition(steps).map((s) => s.id)).toEqual(['b', 'a', 'c'])
    expect(steps.map((s) => s.id)).toEqual(['a', 'b', 'c'])
  })
})
