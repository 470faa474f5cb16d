import { describe, expect, it } from 'vitest'
import { defineComponent, h, withDirectives } from 'vue'
import Button from 'primevue/button'
import Tooltip from 'primevue/tooltip'
import { mountWithToolkit, settle } from '../testing/mount'
import { keepToolkitStyleRecord } from './toolkitStyles'

// A toolkit component and a toolkit directive, as a step row has them.
const Probe = defineComponent({
  render: () => withDirectives(h(Button, { label: 'Detalhes' }), [[Tooltip, 'Status: A fazer']]),
})

describe("the toolkit's style sheets", () => {
  it('are written once: components mounted later and updates write none again', async () => {
    keepToolkitStyleRecord()
    mountWithToolkit(Probe)
    await settle()
    expect(document.head.querySelectorAll('style[data-primevue-style-id]').length).toBeGreaterThan(0)

    const writes: MutationRecord[] = []
    const observer = new MutationObserver((records) => writes.push(...records))
    observer.observe(document.head, { subtree: true, childList: true, characterData: true })
    const later = mountWithToolkit(Probe)
    await settle()
    await later.setProps({})
    later.unmount()
    await settle()
    observer.disconnect()
    expect(writes).toEqual([])
  })
})
