// Derived records built from stored ones. Each is a fresh copy holding only
// the known fields, so a caller that changes one changes nothing stored.
import { byPosition } from './order'
import type {
  Client,
  Project,
  ProjectSummary,
  ProjectWithSteps,
  PublicUser,
  Step,
  Template,
  TemplateStep,
  TemplateSummary,
  TemplateWithSteps,
  User,
} from './types'

/** True when the project has steps and every one is done. */
export function isCompleted(project: Pick<Project, 'steps'>): boolean {
  return project.steps.length > 0 && project.steps.every((s) => s.status === 'done')
}

/** Client names by id, for building many summaries against one client list. */
export function clientNames(clients: readonly Client[]): Map<string, string> {
  const names = new Map<string, string>()
  for (const c of clients) if (!names.has(c.id)) names.set(c.id, c.name)
  return names
}

export function clientNameOf(project: Project, names: Map<string, string>): string | null {
  if (project.client_id === null || project.client_id === undefined || project.client_id === '') return null
  return names.get(project.client_id) ?? null
}

export type StepCounts = Pick<ProjectSummary, 'steps_count' | 'steps_done_count' | 'weight_total' | 'weight_done'>

/** The four summary counts of a project, worked out from its steps. */
export function countSteps(steps: readonly Pick<Step, 'status' | 'weight'>[]): StepCounts {
  const counts: StepCounts = { steps_count: steps.length, steps_done_count: 0, weight_total: 0, weight_done: 0 }
  for (const step of steps) {
    counts.weight_total += step.weight
    if (step.status === 'done') {
      counts.steps_done_count += 1
      counts.weight_done += step.weight
    }
  }
  return counts
}

export function summarizeProject(project: Project, clients: readonly Client[] | Map<string, string>): ProjectSummary {
  const names = clients instanceof Map ? clients : clientNames(clients)
  return {
    id: project.id,
    name: project.name,
    description: project.description ?? null,
    nota_fiscal: project.nota_fiscal ?? null,
    client_id: project.client_id ?? null,
    client_name: clientNameOf(project, names),
    template_id: project.template_id ?? null,
    created_at: project.created_at,
    ...countSteps(project.steps),
  }
}

export function copyStep(s: Step): Step {
  return {
    id: s.id,
    project_id: s.project_id,
    title: s.title,
    description: s.description ?? null,
    weight: s.weight,
    status: s.status,
    position: s.position,
    start_date: s.start_date ?? null,
    end_date: s.end_date ?? null,
  }
}

export function projectWithSteps(project: Project, clients: readonly Client[] | Map<string, string>): ProjectWithSteps {
  return { ...summarizeProject(project, clients), steps: byPosition(project.steps).map(copyStep) }
}

export function summarizeTemplate(template: Template): TemplateSummary {
  return {
    id: template.id,
    name: template.name,
    description: template.description ?? null,
    created_at: template.created_at,
    steps_count: template.steps.length,
  }
}

export function copyTemplateStep(s: TemplateStep): TemplateStep {
  return {
    id: s.id,
    template_id: s.template_id,
    title: s.title,
    description: s.description ?? null,
    weight: s.weight,
    position: s.position,
  }
}

export function templateWithSteps(template: Template): TemplateWithSteps {
  return { ...summarizeTemplate(template), steps: byPosition(template.steps).map(copyTemplateStep) }
}

export function publicUser(u: User): PublicUser {
  return { id: u.id, username: u.username, role: u.role, created_at: u.created_at }
}

export function copyClient(c: Client): Client {
  return { id: c.id, name: c.name, doc: c.doc ?? null, email: c.email ?? null, created_at: c.created_at }
}
