// The summaries of the failure toasts of a step change, the same for a
// project's steps and a template's.
export const STEP_FAILURES = {
  update: 'Falha ao atualizar etapa',
  add: 'Falha ao adicionar etapa',
  remove: 'Falha ao remover etapa',
  reorder: 'Falha ao reordenar',
} as const
