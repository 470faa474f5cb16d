// The signed-in screens' code: one chunk per screen, fetched on demand, so the
// sign-in screen starts with its own code only.
import type { Component } from 'vue'
import type { ScreenKey } from './screens'

export const SCREEN_CHUNKS: Record<ScreenKey, () => Promise<Component>> = {
  projects: () => import('../projects/ProjectsView.vue'),
  templates: () => import('../admin/TemplatesView.vue'),
  clients: () => import('../admin/ClientsView.vue'),
  completed: () => import('../admin/CompletedProjectsView.vue'),
  users: () => import('../admin/UsersView.vue'),
}
