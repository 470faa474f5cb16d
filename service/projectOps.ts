// Listing, opening, creating and removing projects.
import { fail } from './errors'
import { findProject, findTemplate } from './lookups'
import { byPosition, newestFirst } from './order'
import { clientNames, clientNameOf, isCompleted, projectWithSteps, summarizeProject } from './records'
import type { Runtime } from './runtime'
import { newStep } from './stepOps'
import type { Id, InstantiateInput, NewProjectInput, Project, ProjectSummary, ProjectWithSteps } from './types'
import { asStored, newId, timestamp, trimOrNull, trimText } from './values'

function newProject(
  rt: Runtime,
  name: string,
  input: NewProjectInput | InstantiateInput,
  templateId: Id | null,
): Project {
  return {
    id: newId(),
    name,
    description: trimOrNull(input.description),
    nota_fiscal: trimOrNull(input.nota_fiscal),
    client_id: asStored(input.client_id) ?? null,
    template_id: templateId,
    created_at: timestamp(rt.now()),
    steps: [],
  }
}

export function projectOps(rt: Runtime) {
  return {
    listProjects(): Promise<ProjectSummary[]> {
      return rt.read(async (tx) => {
        await tx.requireUser()
        const names = clientNames(tx.db.clients)
        return newestFirst(tx.db.projects.filter((p) => !isCompleted(p))).map((p) => summarizeProject(p, names))
      })
    },

    listCompletedProjects(search?: string | null): Promise<ProjectSummary[]> {
      return rt.read(async (tx) => {
        await tx.requireAdmin()
        const query = trimText(search).toLowerCase()
        const names = clientNames(tx.db.clients)
        const matches = (p: Project) =>
          query === '' ||
          String(p.name).toLowerCase().includes(query) ||
          (clientNameOf(p, names) ?? '').toLowerCase().includes(query) ||
          (p.nota_fiscal ?? '').toLowerCase().includes(query)
        return newestFirst(tx.db.projects.filter((p) => isCompleted(p) && matches(p))).map((p) =>
          summarizeProject(p, names),
        )
      })
    },

    getProject(projectId: Id): Promise<ProjectWithSteps> {
      return rt.read(async (tx) => {
        await tx.requireUser()
        return projectWithSteps(findProject(tx.db, projectId), tx.db.clients)
      })
    },

    createProject(input: NewProjectInput): Promise<ProjectWithSteps> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const name = trimText(input?.name)
        if (name === '') fail('name is required')
        const project = newProject(rt, name, input, null)
        ;(input.steps ?? []).forEach((draft, i) => {
          if (trimText(draft?.title) !== '') project.steps.push(newStep(project.id, draft, i))
        })
        tx.db.projects.unshift(project)
        return projectWithSteps(project, tx.db.clients)
      })
    },

    instantiateTemplate(input: InstantiateInput): Promise<ProjectWithSteps> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        const template = findTemplate(tx.db, input?.template_id)
        const name = trimText(input.name)
        if (name === '') fail('name is required')
        const project = newProject(rt, name, input, template.id)
        project.steps = byPosition(template.steps).map((s, k) => ({
          id: newId(),
          project_id: project.id,
          title: s.title,
          description: s.description ?? null,
          weight: s.weight,
          status: 'todo' as const,
          position: k,
          start_date: null,
          end_date: null,
        }))
        tx.db.projects.unshift(project)
        return projectWithSteps(project, tx.db.clients)
      })
    },

    removeProject(projectId: Id): Promise<void> {
      return rt.write(async (tx) => {
        await tx.requireAdmin()
        tx.db.projects = tx.db.projects.filter((p) => p.id !== projectId)
      })
    },
  }
}
