// Look-ups by id over the loaded document, failing with the record's message.
import { fail } from './errors'
import type { MockDb, Project, Step, Template, TemplateStep } from './types'

export function findProject(db: MockDb, id: string): Project {
  return db.projects.find((p) => p.id === id) ?? fail('Projeto não encontrado')
}

export function findTemplate(db: MockDb, id: string): Template {
  return db.templates.find((t) => t.id === id) ?? fail('Template não encontrado')
}

/** The first step with that id, searching the projects in list order. */
export function findStep(db: MockDb, id: string): { step: Step; project: Project } {
  for (const project of db.projects) {
    const step = project.steps.find((s) => s.id === id)
    if (step) return { step, project }
  }
  return fail('Passo não encontrado')
}

export function findTemplateStep(db: MockDb, id: string): { step: TemplateStep; template: Template } {
  for (const template of db.templates) {
    const step = template.steps.find((s) => s.id === id)
    if (step) return { step, template }
  }
  return fail('Passo (template) não encontrado')
}
