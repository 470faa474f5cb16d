import { afterEach, describe, expect, it } from 'vitest'
import type { VueWrapper } from '@vue/test-utils'
import ManualModal from './ManualModal.vue'
import { MANUAL_SLIDES } from './manualSlides'
import { mountWithToolkit, settle } from '../testing/mount'

let wrapper: VueWrapper | null = null
const N = MANUAL_SLIDES.length

afterEach(() => {
  wrapper?.unmount()
  wrapper = null
  document.body.innerHTML = ''
})

async function open(props: Record<string, unknown> = {}) {
  wrapper = mountWithToolkit(ManualModal, { props: { visible: false, ...props } })
  await wrapper.setProps({ visible: true })
  await settle()
  return wrapper
}

const dialog = () => document.querySelector<HTMLElement>('[role="dialog"]')!
const counter = () => document.querySelector('.manual-counter')!.textContent!.trim()
const title = () => document.querySelector('.manual-title')!.textContent!.trim()
const button = (label: string) =>
  [...document.querySelectorAll<HTMLButtonElement>('button')].find(
    (b) => b.getAttribute('aria-label') === label || b.textContent!.trim() === label,
  )!
const footerButton = (label: string) =>
  [...document.querySelectorAll<HTMLButtonElement>('.manual-actions button')].find(
    (b) => b.textContent!.trim() === label,
  )
const dots = () => [...document.querySelectorAll<HTMLButtonElement>('.manual-dot')]

async function click(el: HTMLElement) {
  el.click()
  await settle()
}

async function key(k: string) {
  dialog().dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true }))
  await settle()
}

describe('ManualModal', () => {
  it('opens on the first slide with "Voltar" disabled and "Próximo" offered', async () => {
    await open()
    expect(document.querySelector('.p-dialog-title')!.textContent).toBe('Como funciona o Obrivo')
    expect(counter()).toBe(`1 / ${N}`)
    expect(title()).toBe('Acesso ao sistema')
    expect(footerButton('Voltar')!.disabled).toBe(true)
    expect(footerButton('Próximo')).toBeTruthy()
    expect(footerButton('Entendi')).toBeUndefined()
  })

  it('wraps backwards from the first slide by key and by the stage button', async () => {
    await open()
    await key('ArrowLeft')
    expect(counter()).toBe(`${N} / ${N}`)
    expect(title()).toBe(MANUAL_SLIDES[N - 1].title)
    await click(button('Próximo')) // stage "next" wraps to the first
    expect(counter()).toBe(`1 / ${N}`)
    await click(button('Anterior'))
    expect(counter()).toBe(`${N} / ${N}`)
  })

  it('on the last slide offers "Entendi", which closes; the right arrow wraps to the first', async () => {
    await open()
    await click(dots()[N - 1])
    expect(footerButton('Próximo')).toBeUndefined()
    expect(footerButton('Entendi')).toBeTruthy()
    await key('ArrowRight')
    expect(counter()).toBe(`1 / ${N}`)
    await click(dots()[N - 1])
    await click(footerButton('Entendi')!)
    expect(wrapper!.emitted('update:visible')).toEqual([[false]])
  })

  it('keeps the focus in the footer when "Próximo" becomes "Entendi" and when "Voltar" turns disabled', async () => {
    await open()
    await click(dots()[N - 2])
    const forward = footerButton('Próximo')!
    forward.focus()
    await click(forward)
    expect(counter()).toBe(`${N} / ${N}`)
    expect(document.activeElement).toBe(footerButton('Entendi'))
    expect(forward.querySelector('.pi-check')).toBeTruthy()
    await key('ArrowRight')
    expect(counter()).toBe(`1 / ${N}`)
    expect(footerButton('Próximo')!.querySelector('.pi-arrow-right')).toBeTruthy()

    await click(dots()[1])
    footerButton('Voltar')!.focus()
    await click(footerButton('Voltar')!)
    expect(counter()).toBe(`1 / ${N}`)
    expect(document.activeElement).toBe(footerButton('Próximo'))
  })

  it('moves by footer buttons and ignores other keys', async () => {
    await open()
    await click(footerButton('Próximo')!)
    await click(footerButton('Próximo')!)
    expect(counter()).toBe(`3 / ${N}`)
    await click(footerButton('Voltar')!)
    expect(counter()).toBe(`2 / ${N}`)
    await key('ArrowUp')
    await key('Enter')
    expect(counter()).toBe(`2 / ${N}`)
  })

  it('dots are tabs labelled by slide, the current one selected', async () => {
    await open()
    const list = document.querySelector('[role="tablist"]')!
    expect(list.getAttribute('aria-label')).toBe('Slides do manual')
    expect(dots().map((d) => d.getAttribute('aria-label'))).toEqual(MANUAL_SLIDES.map((s) => `Ir para: ${s.title}`))
    await click(dots()[4])
    expect(counter()).toBe(`5 / ${N}`)
    expect(dots().map((d) => d.getAttribute('aria-selected'))).toEqual(MANUAL_SLIDES.map((_, i) => String(i === 4)))
  })

  it('starts again on slide 1 each time it opens', async () => {
    await open()
    await click(dots()[4])
    expect(counter()).toBe(`5 / ${N}`)
    await wrapper!.setProps({ visible: false })
    await settle()
    await wrapper!.setProps({ visible: true })
    await settle()
    expect(counter()).toBe(`1 / ${N}`)
  })

  it('shows the picture whole, or the icon and "Imagem em breve" when there is none', async () => {
    const slides = [
      { ...MANUAL_SLIDES[0], image: '/login_example.png' },
      { ...MANUAL_SLIDES[1], image: '' },
    ]
    await open({ slides })
    const img = document.querySelector<HTMLImageElement>('.manual-frame img')!
    expect(img.getAttribute('src')).toBe('/login_example.png')
    expect(img.alt).toBe('Tela de login do Obrivo')
    await key('ArrowRight')
    expect(document.querySelector('.manual-frame img')).toBeNull()
    expect(document.querySelector('.manual-placeholder')!.textContent).toContain('Imagem em breve')
    expect(document.querySelector('.manual-placeholder .pi-folder')).toBeTruthy()
  })

  it('disables the stage arrows only with fewer than two slides', async () => {
    await open({ slides: [MANUAL_SLIDES[0]] })
    expect(button('Anterior').disabled).toBe(true)
    expect(button('Próximo').disabled).toBe(true)
    expect(footerButton('Entendi')).toBeTruthy()
  })

  it('shows a picture at full size on a click and takes it back on Escape, the arrows left to scroll it', async () => {
    await open()
    await click(button(`Ampliar imagem: ${MANUAL_SLIDES[0].alt}`))
    const zoomed = button(`Reduzir imagem: ${MANUAL_SLIDES[0].alt}`)
    expect(document.activeElement).toBe(zoomed)
    await key('ArrowRight')
    expect(counter()).toBe(`1 / ${N}`)
    zoomed.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))
    await settle()
    expect(document.querySelector('.manual-zoomed')).toBeNull()
    expect(document.querySelector('[role="dialog"]')).not.toBeNull()
    expect(document.activeElement).toBe(button(`Ampliar imagem: ${MANUAL_SLIDES[0].alt}`))
  })
})
