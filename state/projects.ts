// Running and completed projects and the one open project with its steps.
// Step changes update the open project and its list entry in place, so
// progress moves without a reload.
import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { dataService } from '../service/shared'
import type {
  Id,
  InstantiateInput,
  NewProjectInput,
  ProjectSummary,
  ProjectWithSteps,
  StepDraft,
  StepPatch,
} from '../service/types'
import { errorText } from './errorText'
import { countSteps, progressPercent } from './progress'
import { appendStep, applyPositions, dropStep, mergeStep } from './steps'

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
    loading.value = true
    error.value = null
    try {
      projects.value = await dataService().listProjects()
    } catch (failure) {
      error.value = errorText(failure)
      throw failure
    } finally {
      loading.value = false
    }
  }

  async function fetchCompleted(search?: string | null): Promise<void> {
    completedLoading.value = true
    error.value = null
    try {
      completed.value = await dataService().listCompletedProjects(search)
    } catch (failure) {
      error.value = errorText(failure)
      throw failure
    } finally {
      completedLoading.value = false
    }
  }

  /** Opens a project. A failure leaves `current` and `error` as they were. */
  async function open(projectId: Id): Promise<void> {
    loading.value = true
    try {
      current.value = await dataService().getProject(projectId)
    } finally {
      loading.value = false
    }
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

  // Answers apply to whatever `current` holds when they arrive: a step added
  // to a project that was closed or replaced meanwhile is not put elsewhere.
  async function addStep(draft: StepDraft): Promise<void> {
    const project = current.value
    if (!project) return
    const step = await dataService().addStep(project.id, draft)
    if (current.value?.id !== project.id) return
    appendStep(current.value.steps, step)
    recountCurrent()
  }

  async function updateStep(stepId: Id, patch: StepPatch): Promise<void> {
    if (!current.value) return
    const step = await dataService().updateStep(stepId, patch)
    if (!current.value) return
    mergeStep(current.value.steps, step)
    recountCurrent()
  }

  async function removeStep(stepId: Id): Promise<void> {
    if (!current.value) return
    await dataService().removeStep(stepId)
    if (!current.value) return
    dropStep(current.value.steps, stepId)
    recountCurrent()
  }

  /**
   * Shows the new order at once by setting positions, then stores it. On a
   * failure the open project is reloaded, which puts the stored positions
   * back, and the failure passes on (the reload's own failure instead, if
   * that fails too).
   */
  async function reorderSteps(stepIds: Id[]): Promise<void> {
    const project = current.value
    if (!project) return
    applyPositions(project.steps, stepIds)
    try {
      await dataService().reorderSteps(project.id, stepIds)
    } catch (failure) {
      if (current.value) await open(current.value.id)
      throw failure
    }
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
    removeStep,
    reorderSteps,
    clearCurrent,
  }
})
