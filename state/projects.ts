// Running and completed projects and the one open project with its steps.
// Step changes update the open project and its list entry in place, so
// progress moves without a reload.
import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { countSteps } from '../service'
import { dataService } from '../service/shared'
import type {
  Id,
  InstantiateInput,
  NewProjectInput,
  ProjectSummary,
  ProjectWithSteps,
  Step,
  StepDraft,
  StepPatch,
  StepStatus,
} from '../service/types'
import { withLoading } from './loading'
import { reloadOnFailure, reorderOpen, whileOpen } from './openItem'
import { progressPercent } from './progress'
import { appendStep, dropStep, mergeStep, shownAtOnce } from './steps'

export const useProjectsStore = defineStore('projects', () => {
  const projects = ref<ProjectSummary[]>([])
  const completed = ref<ProjectSummary[]>([])
  const completedLoading = ref(false)
  const current = ref<ProjectWithSteps | null>(null)
  const loading = ref(false)
  const error = ref<string | null>(null)

  function progressOf(project: Pick<ProjectSummary, 'weight_done' | 'weight_total'>): number {
    return progressPercent(project.weight_done, project.weight_total)
  }

  const currentProgress = computed(() => (current.value ? progressOf(current.value) : 0))

  async function fetchAll(): Promise<void> {
    await withLoading(
      loading,
      async () => {
        projects.value = await dataService().listProjects()
      },
      error,
    )
  }

  async function fetchCompleted(search?: string | null): Promise<void> {
    await withLoading(
      completedLoading,
      async () => {
        completed.value = await dataService().listCompletedProjects(search)
      },
      error,
    )
  }

  /** Opens a project. A failure leaves `current` and `error` as they were. */
  async function open(projectId: Id): Promise<void> {
    await withLoading(loading, async () => {
      current.value = await dataService().getProject(projectId)
    })
  }

  async function openCreated(made: ProjectWithSteps): Promise<ProjectWithSteps> {
    await fetchAll()
    current.value = made
    return made
  }

  /** Creates a project from scratch; it is listed and open afterwards. */
  async function create(input: NewProjectInput): Promise<ProjectWithSteps> {
    return openCreated(await dataService().createProject(input))
  }

  /** Creates a project from a template; it is listed and open afterwards. */
  async function instantiate(input: InstantiateInput): Promise<ProjectWithSteps> {
    return openCreated(await dataService().instantiateTemplate(input))
  }

  async function remove(projectId: Id): Promise<void> {
    await dataService().removeProject(projectId)
    if (current.value?.id === projectId) current.value = null
    await fetchAll()
  }

  // Writes the counts of the open project's steps onto it and onto its entry
  // in the running list. A project never changes lists here, even at 100 %.
  function recountCurrent(): void {
    const project = current.value
    if (!project) return
    const counts = countSteps(project.steps)
    Object.assign(project, counts)
    const index = projects.value.findIndex((entry) => entry.id === project.id)
    if (index >= 0) projects.value[index] = { ...projects.value[index], ...counts }
  }

  // Step answers apply only while the same project is still open.
  /** Answers with the new step, or null when no project was open or it was closed meanwhile. */
  async function addStep(draft: StepDraft): Promise<Step | null> {
    let added: Step | null = null
    await whileOpen(
      current,
      (project) => dataService().addStep(project.id, draft),
      (project, step) => {
        appendStep(project.steps, step)
        recountCurrent()
        added = step
      },
    )
    return added
  }

  /**
   * A status and planned dates show on the open project's step at once, so
   * every view shows a pick, a drop or a moved bar before the answer; texts
   * and the weight, which the service trims or normalises, wait for it. A
   * failure reloads the open project, so that nothing shown stays on screen
   * when it was not stored.
   */
  async function updateStep(stepId: Id, patch: StepPatch): Promise<void> {
    const step = current.value?.steps.find((s) => s.id === stepId)
    if (step) Object.assign(step, shownAtOnce(patch))
    await reloadOnFailure(
      current,
      () =>
        whileOpen(
          current,
          () => dataService().updateStep(stepId, patch),
          (project, step) => {
            mergeStep(project.steps, step)
            recountCurrent()
          },
        ),
      open,
    )
  }

  /** Puts a step into another status at once (a Kanban drop), then stores it. */
  async function moveStep(stepId: Id, status: StepStatus): Promise<void> {
    await updateStep(stepId, { status })
  }

  async function removeStep(stepId: Id): Promise<void> {
    await whileOpen(
      current,
      () => dataService().removeStep(stepId),
      (project) => {
        dropStep(project.steps, stepId)
        recountCurrent()
      },
    )
  }

  /** Shows the new order at once, then stores it; a failure reloads the open project. */
  async function reorderSteps(stepIds: Id[]): Promise<void> {
    await reorderOpen(current, stepIds, (projectId, ids) => dataService().reorderSteps(projectId, ids), open)
  }

  function clearCurrent(): void {
    current.value = null
  }

  return {
    projects,
    completed,
    completedLoading,
    current,
    loading,
    error,
    currentProgress,
    progressOf,
    fetchAll,
    fetchCompleted,
    open,
    create,
    instantiate,
    remove,
    addStep,
    updateStep,
    moveStep,
    removeStep,
    reorderSteps,
    clearCurrent,
  }
})
