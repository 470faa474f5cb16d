// The signed-in screens' code: one chunk per screen, fetched on demand, so the
// sign-in screen starts with its own code and styles only.
import type { Component } from 'vue'
import type { ScreenKey } from './screens'

/**
 * A screen's code together with the toolkit styles of the screens. The styles
 * are asked for first, so their sheet comes before the screen's own rules, as
 * it would if it had loaded with the page.
 */
function withScreenTheme(load: () => Promise<Component>): () => Promise<Component> {
  return async () => {
    const theme = import('./screenTheme')
    const screen = load()
    await theme
    return screen
  }
}

export const SCREEN_CHUNKS: Record<ScreenKey, () => Promise<Component>> = {
  projects: withScreenTheme(() => import('../projects/ProjectsView.vue')),
  templates: withScreenTheme(() => import('../templates/TemplatesView.vue')),
  clients: withScreenTheme(() => import('../clients/ClientsView.vue')),
  completed: withScreenTheme(() => import('../completed/CompletedProjectsView.vue')),
  users: withScreenTheme(() => import('../users/UsersView.vue')),
}
