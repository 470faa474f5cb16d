import { describe, expect, it } from 'vitest'
import { nextTick, type Component } from 'vue'
import ClientDialog from '../clients/ClientDialog.vue'
import UserDialog from '../users/UserDialog.vue'
import NewTemplateDialog from '../templates/NewTemplateDialog.vue'
import NewProjectDialog from '../projects/NewProjectDialog.vue'
import { mountWithToolkit } from '../testing/mount'

// The dialogs' opening as the toolkit runs it, transition included: the
// dialog shows, and once its animation ends it focuses its content's marked
// field (or else its close button).
const DIALOGS: [string, Component, Record<string, unknown>, first: string, other: string][] = [
  ['ClientDialog', ClientDialog, { client: null }, 'client-name', 'client-email'],
  ['UserDialog', UserDialog, { creating: false }, 'new-user-name', 'new-user-password'],
  ['NewTemplateDialog', NewTemplateDialog, {}, 'template-name', 'template-description'],
  ['NewProjectDialog', NewProjectDialog, { clients: [], templates: [] }, 'new-project-name', 'new-project-invoice'],
]

const activeId = () => document.activeElement?.id
const frames = async () => {
  for (let i = 0; i < 4; i++) await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 20)))
}

async function open(component: Component, props: Record<string, unknown>) {
  const w = mountWithToolkit(component, {
    props: { visible: false, ...props },
    global: { stubs: { transition: false } },
  })
  await w.setProps({ visible: true })
  await nextTick()
  await nextTick()
  return w
}

describe.each(DIALOGS)('%s on opening', (_, component, props, first, other) => {
  it('puts the cursor in its first field and leaves it there', async () => {
    await open(component, props)
    expect(activeId()).toBe(first)
    await frames()
    expect(activeId()).toBe(first)
  })

  it('keeps the cursor in a field the user moved to before the opening ended', async () => {
    await open(component, props)
    document.getElementById(other)!.focus()
    await frames()
    expect(activeId()).toBe(other)
  })
})
