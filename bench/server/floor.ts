// The floor under getProject: PostgreSQL returning the same rows to psql. The
// server's two statements (the project's summary, its steps in order),
// prepared as the server prepares them, executed `runs` times each in one psql
// session with \timing on (psql's time from sending a statement to holding its
// whole result, the printing excluded: the rows go to /dev/null); the sum of
// the two medians. Also EXPLAIN ANALYZE's execution time of each, for where the
// time goes inside PostgreSQL.
import { median } from './calls'
import { psql } from './setting'

// The server's statements (server/src/ops/projects.cpp), with $1 the project's id.
const SUMMARY =
  'select p.id, p.name, p.description, p.nota_fiscal, p.client_id, c.name, p.template_id, p.created_at, ' +
  'a.n, a.done, a.wt, a.wd from projects p left join clients c on c.id = p.client_id ' +
  "cross join lateral (select count(*) as n, count(*) filter (where s.status = 'done') as done, " +
  "coalesce(sum(s.weight), 0) as wt, coalesce(sum(s.weight) filter (where s.status = 'done'), 0) as wd " +
  'from steps s where s.project_id = p.id) a where p.id = $1'
const STEPS =
  'select id, project_id, title, description, weight, status, position, start_date, end_date from steps ' +
  'where project_id = $1 order by position, ord'

export interface Floor {
  summaryMs: number
  stepsMs: number
  totalMs: number
  rows: number
  explainSummaryMs: number
  explainStepsMs: number
}

export function getProjectFloor(url: string, projectId: string, runs = 60): Floor {
  const id = `'${projectId.replace(/'/g, "''")}'`
  const script = [
    `prepare summary(text) as ${SUMMARY};`,
    `prepare steps(text) as ${STEPS};`,
    // Warm the plans and the cache first, untimed.
    'execute summary(' + id + ');',
    'execute steps(' + id + ');',
    '\\o /dev/null',
    '\\timing on',
    ...Array.from({ length: runs }, () => `execute summary(${id});\nexecute steps(${id});`),
    '\\timing off',
    '\\o',
    `select count(*) from steps where project_id = ${id};`,
  ].join('\n')
  const out = psql(url, script)
  const times = [...out.matchAll(/^Time: ([\d.]+) ms/gm)].map((m) => Number(m[1]))
  const summary = times.filter((_, i) => i % 2 === 0)
  const steps = times.filter((_, i) => i % 2 === 1)
  const rows = Number(out.trim().split('\n').at(-1))
  const explained = (sql: string) => {
    const plan = psql(url, `prepare q(text) as ${sql};\nexplain (analyze, format json) execute q(${id});`)
    return Number(JSON.parse(plan)[0]['Execution Time'])
  }
  return {
    summaryMs: median(summary),
    stepsMs: median(steps),
    totalMs: median(summary) + median(steps),
    rows,
    explainSummaryMs: explained(SUMMARY),
    explainStepsMs: explained(STEPS),
  }
}
