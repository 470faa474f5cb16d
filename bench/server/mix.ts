// The realistic mix under wrk: 9 reads to 1 write, from 64 connections for
// 30 s. Per 10 requests: 7 getProject of a running 100-step project, 1
// listProjects, 1 me, and 1 updateStep (a status) of one of their steps; all
// as the administrator. The request script is written from the ids for each
// run; wrk's own report is read back.
import { spawn } from 'node:child_process'
import { writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { DIR } from './setting'

export interface MixFigures {
  requests: number
  perSecond: number
  latency: Record<string, string>
  non2xx: number
  socketErrors: string
  output: string
}

const luaList = (ids: string[]) => `{${ids.map((id) => JSON.stringify(id)).join(',')}}`

function script(token: string, projects: string[], steps: string[]): string {
  return `-- Written by bench/server/mix.ts for one run.
local token = ${JSON.stringify(token)}
local projects = ${luaList(projects)}
local steps = ${luaList(steps)}
local statuses = {"todo", "doing", "done"}
local headers = {["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json"}
local n = 0

request = function()
  n = n + 1
  local k = n % 10
  local op, body
  if k == 0 then
    op = "updateStep"
    body = '["' .. steps[math.random(#steps)] .. '",{"status":"' .. statuses[math.random(3)] .. '"}]'
  elseif k == 1 then
    op, body = "listProjects", "[]"
  elseif k == 2 then
    op, body = "me", "[]"
  else
    op = "getProject"
    body = '["' .. projects[math.random(#projects)] .. '"]'
  end
  return wrk.format("POST", "/api/v1/" .. op, headers, body)
end
`
}

export function runMix(
  baseUrl: string,
  token: string,
  projects: string[],
  steps: string[],
  options: { connections?: number; seconds?: number; onSecond?: () => void } = {},
): Promise<MixFigures> {
  const file = join(DIR, 'mix.lua')
  writeFileSync(file, script(token, projects, steps))
  const args = [
    '-t1',
    `-c${options.connections ?? 64}`,
    `-d${options.seconds ?? 30}s`,
    '--timeout',
    '10s',
    '--latency',
    '-s',
    file,
    baseUrl,
  ]
  // wrk runs while this process samples the server each second.
  const timer = setInterval(() => options.onSecond?.(), 1000)
  return new Promise<MixFigures>((resolve, reject) => {
    const child = spawn('wrk', args, { stdio: ['ignore', 'pipe', 'pipe'] })
    let out = ''
    child.stdout.on('data', (d) => (out += d))
    child.stderr.on('data', (d) => (out += d))
    child.on('error', reject)
    child.on('exit', (code) => (code === 0 ? resolve(parse(out)) : reject(new Error(`wrk failed (${code}): ${out}`))))
  }).finally(() => clearInterval(timer))
}

export function parse(output: string): MixFigures {
  const latency: Record<string, string> = {}
  for (const m of output.matchAll(/^\s+(50|75|90|99)%\s+(\S+)/gm)) latency[m[1]] = m[2]
  return {
    requests: Number(output.match(/(\d+) requests in/)?.[1] ?? NaN),
    perSecond: Number(output.match(/Requests\/sec:\s+([\d.]+)/)?.[1] ?? NaN),
    latency,
    non2xx: Number(output.match(/Non-2xx or 3xx responses: (\d+)/)?.[1] ?? 0),
    socketErrors: output.match(/Socket errors: (.*)/)?.[1] ?? 'none',
    output,
  }
}

/** wrk's latency text ("1.23ms", "850.00us", "1.02s") in ms. */
export function wrkMs(text: string | undefined): number {
  const m = text?.match(/^([\d.]+)(us|ms|s|m)$/)
  if (!m) return NaN
  return Number(m[1]) * { us: 0.001, ms: 1, s: 1000, m: 60_000 }[m[2] as 'us' | 'ms' | 's' | 'm']
}
