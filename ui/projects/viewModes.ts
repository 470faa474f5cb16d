// The three views of an open project's steps, in the order the switch offers them.
export type ViewMode = 'list' | 'kanban' | 'gantt'

export const VIEW_MODES: readonly { value: ViewMode; label: string; icon: string }[] = [
  { value: 'list', label: 'Lista', icon: 'list' },
  { value: 'kanban', label: 'Kanban', icon: 'th-large' },
  { value: 'gantt', label: 'Gantt', icon: 'chart-bar' },
]
