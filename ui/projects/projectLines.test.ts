import { describe, expect, it } from 'vitest'
import { cardStepsLine, progressBoxLine, projectCount } from './projectLines'

describe('project counting lines', () => {
  it.each([
    [0, '0 projetos'],
    [1, '1 projeto'],
    [7, '7 projetos'],
  ])('%i projects read "%s"', (n, text) => expect(projectCount(n)).toBe(text))

  it.each([
    [
      { steps_count: 5, steps_done_count: 2, weight_total: 10, weight_done: 4 },
      '2 de 5 etapas • 4/10 pontos',
      '2 de 5 etapas concluídas • 4 de 10 pontos',
    ],
    [
      { steps_count: 0, steps_done_count: 0, weight_total: 0, weight_done: 0 },
      '0 de 0 etapas • 0/0 pontos',
      '0 de 0 etapas concluídas',
    ],
  ])('card and progress box lines of %o', (p, card, box) => {
    expect(cardStepsLine(p)).toBe(card)
    expect(progressBoxLine(p)).toBe(box)
  })
})
