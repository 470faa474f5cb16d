// Screen keys of the signed-in layout, in side-bar order, and who may see
// each one.

export type ScreenKey = 'projects' | 'templates' | 'clients' | 'completed' | 'users'

export interface ScreenEntry {
  key: ScreenKey
  label: string
  icon: string
  adminOnly: boolean
}

export const SCREEN_ENTRIES: readonly ScreenEntry[] = [
  { key: 'projects', label: 'Projetos', icon: 'folder', adminOnly: false },
  { key: 'templates', label: 'Templates', icon: 'clone', adminOnly: false },
  { key: 'clients', label: 'Clientes', icon: 'building', adminOnly: false },
  { key: 'completed', label: 'Concluídos', icon: 'check-circle', adminOnly: true },
  { key: 'users', label: 'Usuários', icon: 'users', adminOnly: true },
]

export const START_SCREEN: ScreenKey = 'projects'

/** The side-bar entries a user of this role sees. */
export function visibleEntries(isAdmin: boolean): ScreenEntry[] {
  return SCREEN_ENTRIES.filter((e) => isAdmin || !e.adminOnly)
}

/** Whether the content area may show this screen to this user. */
export function screenAllowed(key: ScreenKey, isAdmin: boolean): boolean {
  const entry = SCREEN_ENTRIES.find((e) => e.key === key)
  return !!entry && (isAdmin || !entry.adminOnly)
}

/** The screen to show once a user's lists have loaded. */
export function screenAfterSignIn(current: ScreenKey, isAdmin: boolean): ScreenKey {
  return screenAllowed(current, isAdmin) ? current : START_SCREEN
}
