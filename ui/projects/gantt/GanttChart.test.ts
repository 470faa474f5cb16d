import { afterEach, describe, expect, it, vi } from 'vitest'
import type { Step } from '../../../service/types'
import GanttChart from './GanttChart.vue'
import { mountStepView, settle } from '../../testing/mount'
import { makeStep } from '../../testing/step'

const step = (over: Partial<Step>) =>
  makeStep({ title: 'Fundação', start_date: '2024-03-10', end_date: '2024-03-12', ...over })

// The timeline area is 500 px wide: a step from 10/03 to 12/03 spans five
// days with the margin day on each side, 100 px a day.
const TRACK_PX = 500
afterEach(() => vi.restoreAllMocks())

function mountChart(steps: Step[], canEdit = true) {
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    const width = this.classList.contains('row-track') ? TRACK_PX : 0
    return { x: 0, y: 0, left: 0, top: 0, width, height: 30, right: width, bottom: 30, toJSON: () => ({}) } as DOMRect
  })
  const { w, actions } = mountStepView(GanttChart, { props: { steps, canEdit } })
  const sent = () => actions.update.mock.calls
  const bar = (id = 's1') => document.querySelector<HTMLElement>(`.bar[data-step-id="${id}"]`)!
  const pointer = async (target: EventTarget, type: string, clientX: number) => {
    target.dispatchEvent(new PointerEvent(type, { clientX, button: 0, bubbles: true, cancelable: true }))
    await settle()
  }
  /** Presses at x = 200, moves by each offset in turn, releases. */
  const dragBy = async (target: HTMLElement, ...offsets: number[]) => {
    await pointer(target, 'pointerdown', 200)
    for (const dx of offsets) await pointer(window, 'pointermove', 200 + dx)
    await pointer(window, 'pointerup', 200 + (offsets.at(-1) ?? 0))
  }
  /** A key pressed on the target; `mods` is Shift alone (true) or any modifiers. */
  const key = async (target: HTMLElement, k: string, mods: boolean | KeyboardEventInit = false) => {
    const modifiers = typeof mods === 'boolean' ? { shiftKey: mods } : mods
    const event = new KeyboardEvent('keydown', { key: k, ...modifiers, bubbles: true, cancelable: true })
    target.dispatchEvent(event)
    await settle()
    return event
  }
  const editorOpen = () => document.body.textContent!.includes('Editar etapa')
  return { w, sent, bar, pointer, dragBy, key, editorOpen }
}

describe('GanttChart', () => {
  it('draws a step from 10/03 to 12/03 at 20 % wide 60 %, with five day columns, its label and tooltip', () => {
    const { w, bar } = mountChart([step({})])
    expect(bar().style.left).toBe('20%')
    expect(bar().style.width).toBe('60%')
    expect(w.findAll('.tick-label').map((t) => t.text())).toEqual(['9', '10', '11', '12', '13'])
    expect(bar().textContent!.trim()).toBe('10/03 – 12/03')
    expect(bar().title).toBe('Fundação (10/03 – 12/03) — clique para editar, arraste para reagendar')
    expect(bar().classList).toContain('draggable')
  })

  it.each([
    ['the bar one day width right', 'bar', [100], { start_date: '2024-03-11', end_date: '2024-03-13' }],
    ['the bar half a day right (halves go later)', 'bar', [50], { start_date: '2024-03-11', end_date: '2024-03-13' }],
    ['the right handle two days left', '.handle-end', [-200], { end_date: '2024-03-10' }],
    ['the right handle past the start', '.handle-end', [-400], { end_date: '2024-03-10' }],
    ['the left handle one day right', '.handle-start', [100], { start_date: '2024-03-11' }],
  ])('dragging %s sends %j once', async (_, part, offsets, patch) => {
    const { sent, bar, dragBy, editorOpen } = mountChart([step({})])
    const target = part === 'bar' ? bar() : bar().querySelector<HTMLElement>(part)!
    await dragBy(target, ...offsets)
    expect(sent()).toEqual([['s1', patch]])
    expect(editorOpen()).toBe(false)
  })

  it('shows the drag under way in the label, and sends nothing when it comes back', async () => {
    const { sent, bar, pointer, editorOpen } = mountChart([step({})])
    await pointer(bar(), 'pointerdown', 200)
    await pointer(window, 'pointermove', 400)
    expect(bar().textContent!.trim()).toBe('12/03 – 14/03')
    expect(bar().classList).toContain('dragging')
    await pointer(window, 'pointermove', 210)
    await pointer(window, 'pointerup', 210)
    expect(sent()).toEqual([])
    expect(editorOpen()).toBe(false)
    expect(bar().textContent!.trim()).toBe('10/03 – 12/03')
  })

  it('a press without a move opens the editor box, again closes it, another bar switches it', async () => {
    const steps = [step({}), step({ id: 's2', title: 'Telhado', start_date: '2024-03-11' })]
    const { bar, dragBy, editorOpen } = mountChart(steps)
    await dragBy(bar())
    expect(editorOpen()).toBe(true)
    expect(bar().classList).toContain('selected')
    await dragBy(bar('s2'))
    expect((document.querySelector('.editor-box input') as HTMLInputElement).value).toBe('Telhado')
    await dragBy(bar('s2'))
    expect(editorOpen()).toBe(false)
  })

  it("a common user's press shows the dragging style, moves nothing and toggles the box", async () => {
    const { sent, bar, pointer, editorOpen } = mountChart([step({})], false)
    expect(bar().querySelector('.handle')).toBeNull()
    await pointer(bar(), 'pointerdown', 200)
    expect(bar().classList).toContain('dragging')
    await pointer(window, 'pointermove', 500)
    expect(bar().textContent!.trim()).toBe('10/03 – 12/03')
    await pointer(window, 'pointerup', 500)
    expect(sent()).toEqual([])
    expect(editorOpen()).toBe(true)
  })

  it.each([
    ['ArrowRight', false, { start_date: '2024-03-11', end_date: '2024-03-13' }],
    ['ArrowLeft', false, { start_date: '2024-03-09', end_date: '2024-03-11' }],
    ['ArrowRight', true, { end_date: '2024-03-13' }],
  ])('by keyboard, %s (Shift: %s) sends %j', async (k, shift, patch) => {
    const { sent, bar, key } = mountChart([step({})])
    const event = await key(bar(), k, shift)
    expect(event.defaultPrevented).toBe(true)
    expect(sent()).toEqual([['s1', patch]])
  })

  it.each([
    ['Ctrl', { ctrlKey: true }],
    ['Alt', { altKey: true }],
    ['Meta', { metaKey: true }],
    ['Ctrl+Shift', { ctrlKey: true, shiftKey: true }],
  ])('by keyboard, %s with an arrow on a bar moves nothing', async (_, mods) => {
    const { sent, bar, key } = mountChart([step({})])
    await key(bar(), 'ArrowRight', mods)
    await key(bar(), 'ArrowLeft', mods)
    expect(sent()).toEqual([])
  })

  // Each case on a project of its own: the chart remembers a project's scale.
  it.each([
    ['Ctrl and -', 'week', '-', { ctrlKey: true }],
    ['Meta and the keypad -', 'week', 'Subtract', { metaKey: true }],
    ['Ctrl, Alt and -', 'day', '-', { ctrlKey: true, altKey: true }],
    ['- alone', 'day', '-', {}],
  ])('%s on the chart leaves the scale at %s', async (name, scale, k, mods) => {
    const { w, bar, key } = mountChart([step({ project_id: `zoom by ${name}` })])
    expect(w.find('.chart').classes()).toContain('scale-day')
    const event = await key(bar(), k, mods)
    expect(w.find('.chart').classes()).toContain(`scale-${scale}`)
    expect(event.defaultPrevented).toBe(scale !== 'day')
  })

  it('by keyboard, Shift+ArrowLeft never ends before the start, a common user moves nothing, Enter and Space toggle', async () => {
    const admin = mountChart([step({ end_date: '2024-03-10' })])
    await admin.key(admin.bar(), 'ArrowLeft', true)
    expect(admin.sent()).toEqual([])
    admin.w.unmount()

    const user = mountChart([step({})], false)
    expect((await user.key(user.bar(), 'ArrowRight')).defaultPrevented).toBe(true)
    expect(user.sent()).toEqual([])
    await user.key(user.bar(), 'Enter')
    expect(user.editorOpen()).toBe(true)
    await user.key(user.bar(), ' ')
    expect(user.editorOpen()).toBe(false)
  })

  it('lists undated steps apart with their count; without dated steps shows the empty text', async () => {
    const { w, editorOpen } = mountChart([
      step({ id: 'a', title: 'Sem fim', end_date: null, position: 2 }),
      step({ id: 'b', title: 'Feita', start_date: null, end_date: null, status: 'done', position: 1 }),
    ])
    expect(w.text()).toContain('Nenhuma etapa com datas definidas.')
    expect(w.find('.undated-heading').text()).toBe('Sem datas2')
    const rows = w.findAll('.undated-row')
    expect(rows.map((r) => r.text())).toEqual(['Feita', 'Sem fim'])
    expect(rows[0].find('.pi-check-circle').exists()).toBe(true)
    await rows[1].trigger('click')
    expect(editorOpen()).toBe(true)
    expect(w.find('.editor-box').text()).toContain('Status')
    await w.find('[aria-label="Fechar"]').trigger('click')
    expect(editorOpen()).toBe(false)
  })

  it('a done step shows a striped bar with a check mark, whatever its dates', () => {
    const { bar } = mountChart([step({ status: 'done', start_date: '2020-01-01', end_date: '2020-01-02' })])
    expect([...bar().classList]).toEqual(['bar', 'bar-done', 'draggable'])
    expect(bar().querySelector('.pi-check')).not.toBeNull()
  })

  it('Enter on a bar brings the editor with the focus in its first field; Escape takes the focus back', async () => {
    const { bar, key, sent } = mountChart([step({}), step({ id: 's2', title: 'Paredes' })])
    bar('s2').focus()
    await key(bar('s2'), 'Enter')
    const box = document.querySelector<HTMLElement>('.editor-box')!
    expect(box.contains(document.activeElement)).toBe(true)
    expect((document.activeElement as HTMLElement).closest('.status-select')).not.toBeNull()
    const title = box.querySelector<HTMLInputElement>('input[placeholder="Título da etapa"]')!
    title.focus()
    title.value = 'Paredes e teto'
    title.dispatchEvent(new Event('input'))
    await key(title, 'Escape')
    expect(document.activeElement).toBe(bar('s2'))
    // The field's own Escape put the stored title back: leaving it sent nothing.
    expect(sent()).toEqual([])
    expect(document.querySelector('.editor-box')).not.toBeNull()
  })

  it('the dragged bar takes the focus and keeps it when its new dates move it to another row', async () => {
    // Rows by start: Fundação, Paredes, Telhado; Paredes dragged two days later goes last.
    const steps = [
      step({}),
      step({ id: 's2', title: 'Paredes', end_date: '2024-03-11' }),
      step({ id: 's3', title: 'Telhado', start_date: '2024-03-11' }),
    ]
    const { w, sent, bar, dragBy, key } = mountChart(steps)
    bar('s1').focus()
    await dragBy(bar('s2'), 200)
    expect(sent()).toEqual([['s2', { start_date: '2024-03-12', end_date: '2024-03-13' }]])
    expect(document.activeElement).toBe(bar('s2'))
    await w.setProps({ steps: [steps[0], { ...steps[1], start_date: '2024-03-12', end_date: '2024-03-13' }, steps[2]] })
    await settle()
    expect([...document.querySelectorAll<HTMLElement>('.bar')].map((b) => b.dataset.stepId)).toEqual(['s1', 's3', 's2'])
    expect(document.activeElement).toBe(bar('s2'))
    // The keys act on the bar with the focus, not on the one focused before.
    await key(document.activeElement as HTMLElement, 'ArrowRight')
    expect(sent()[1]).toEqual(['s2', { start_date: '2024-03-13', end_date: '2024-03-14' }])
  })

  it('opens the form beside the chart, and "Fechar" gives the focus back to the bar', async () => {
    const { bar, dragBy, editorOpen } = mountChart([step({}), step({ id: 's2', title: 'Paredes' })])
    await dragBy(bar('s2'))
    const box = document.querySelector<HTMLElement>('.editor-box')!
    // Beside the scrolling chart, not under its rows.
    expect(document.querySelector('.gantt')!.contains(box)).toBe(false)
    expect(box.contains(document.activeElement)).toBe(true)
    box.querySelector<HTMLElement>('[aria-label="Fechar"]')!.click()
    await settle()
    expect(editorOpen()).toBe(false)
    expect(document.activeElement).toBe(bar('s2'))
  })

  it('offers the scales as toggle buttons in the group "Escala", moved by Ctrl+minus and Ctrl+plus and kept per project', async () => {
    const first = mountChart([step({ project_id: 'p-scales' })])
    const group = document.querySelector<HTMLElement>('[role="group"][aria-label="Escala"]')!
    const pressed = () => [...group.querySelectorAll('button[aria-pressed="true"]')].map((b) => b.textContent!.trim())
    expect([...group.querySelectorAll('button')].map((b) => b.textContent!.trim())).toEqual([
      'Dias',
      'Semanas',
      'Meses',
      'Projeto inteiro',
    ])
    expect(pressed()).toEqual(['Dias'])
    const chart = document.querySelector<HTMLElement>('.gantt')!
    const ctrl = async (k: string) => {
      chart.dispatchEvent(new KeyboardEvent('keydown', { key: k, ctrlKey: true, bubbles: true, cancelable: true }))
      await settle()
    }
    await ctrl('-')
    expect(pressed()).toEqual(['Semanas'])
    // A week column is 84 px: the five days take 60 px a piece of 12.
    expect(document.querySelector<HTMLElement>('.chart')!.style.getPropertyValue('--track-width')).toBe('60px')
    await ctrl('-')
    await ctrl('-')
    await ctrl('-')
    expect(pressed()).toEqual(['Projeto inteiro'])
    expect(document.querySelector<HTMLElement>('.chart')!.style.getPropertyValue('--track-width')).toBe('')
    await ctrl('+')
    expect(pressed()).toEqual(['Meses'])
    first.w.unmount()
    mountChart([step({ project_id: 'p-scales' })])
    const again = document.querySelector<HTMLElement>('[role="group"][aria-label="Escala"]')!
    expect(again.querySelector('button[aria-pressed="true"]')!.textContent!.trim()).toBe('Meses')
  })

  it('names the months above the ticks', () => {
    const { w } = mountChart([step({ start_date: '2025-12-20', end_date: '2026-01-10' })])
    expect(w.findAll('.month-label').map((m) => m.text())).toEqual(['dezembro de 2025', 'janeiro de 2026'])
  })

  it('steps whose id is null (damaged data) open no editor and show as chosen nowhere', async () => {
    const { editorOpen } = mountChart([step({ id: null as never }), step({ id: null as never, start_date: null })])
    await settle()
    expect(editorOpen()).toBe(false)
    expect(
      document.querySelectorAll('.bar.selected, .bar[aria-pressed="true"], .undated-row[aria-pressed="true"]'),
    ).toHaveLength(0)
  })
})
