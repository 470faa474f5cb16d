// A project step for component and rule tests: a pending step of weight 1
// without dates, with the fields a test names.
import type { Step } from '../../service/types'

export function makeStep(over: Partial<Step> = {}): Step {
  return {
    id: 's1',
    project_id: 'p1',
    title: 'Etapa',
    description: null,
    weight: 1,
    status: 'todo',
    position: 0,
    start_date: null,
    end_date: null,
    ...over,
  }
}
