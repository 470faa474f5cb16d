import { describe, expect, it } from 'vitest'
import { newStepDraft } from './newStepForm'

describe('new step draft', () => {
  it.each([
    ['a blank title', { title: '   ', description: 'x', weight: 3 }, null],
    [
      'trimmed texts',
      { title: ' Layout ', description: ' Telas ', weight: 3 },
      { title: 'Layout', description: 'Telas', weight: 3 },
    ],
    [
      'a blank description as none',
      { title: 'Layout', description: '  ', weight: 1 },
      { title: 'Layout', description: null, weight: 1 },
    ],
  ])('%s', (_, fields, draft) => expect(newStepDraft(fields)).toEqual(draft))
})
