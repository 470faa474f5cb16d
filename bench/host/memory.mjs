// Memory of a process tree: proportional set size (PSS, shared pages divided
// among their users) and distinct physical pages (each page the tree maps,
// counted once, whoever else shares it), per process and in total.
import { closeSync, openSync, readFileSync, readSync, readdirSync, readlinkSync } from 'node:fs'

const PAGE = 4096

/** The pid and all its descendants. */
export function processTree(pid) {
  const children = new Map()
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8')
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1])
      if (!children.has(ppid)) children.set(ppid, [])
      children.get(ppid).push(Number(name))
    } catch {}
  }
  const tree = [pid]
  for (let i = 0; i < tree.length; i++) tree.push(...(children.get(tree[i]) ?? []))
  return tree
}

/** A short name for what the process does: its program, and for Chromium its role. */
function kind(pid) {
  // Chromium rewrites its command line as one text, so look for words in it.
  const exe = readlinkSync(`/proc/${pid}/exe`).split('/').pop()
  const line = readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' ')
  const type = /--type=(\S+)/.exec(line)?.[1]
  if (!type) return exe
  const sub = /--utility-sub-type=(\S+)/.exec(line)?.[1].split('.').pop()
  return `${exe} ${type}${sub ? `:${sub}` : ''}`
}

function present(pid, pages) {
  const maps = readFileSync(`/proc/${pid}/smaps`, 'utf8')
  const fd = openSync(`/proc/${pid}/pagemap`, 'r')
  const chunk = Buffer.alloc(8 * 16384)
  try {
    let range = null
    for (const line of maps.split('\n')) {
      const head = /^([0-9a-f]+)-([0-9a-f]+) /.exec(line)
      if (head) {
        range = [parseInt(head[1], 16) / PAGE, parseInt(head[2], 16) / PAGE]
        continue
      }
      if (!range || !line.startsWith('Rss:')) continue
      const rss = Number(/\d+/.exec(line)[0])
      const [first, end] = range
      range = null
      if (rss === 0) continue
      for (let p = first; p < end; p += 16384) {
        const n = Math.min(16384, end - p)
        const got = readSync(fd, chunk, 0, n * 8, p * 8)
        for (let i = 0; i < got; i += 8) {
          const hi = chunk.readUInt32LE(i + 4)
          if (!(hi & 0x80000000)) continue // not in memory
          pages.add(chunk.readUInt32LE(i) + (hi & 0x7fffff) * 2 ** 32)
        }
      }
    }
  } finally {
    closeSync(fd)
  }
}

/**
 * The tree's memory now: per process (kind, PSS and RSS in KiB) and in total,
 * with the number of distinct physical pages as KiB.
 */
export function treeMemory(pid) {
  const processes = []
  const pages = new Set()
  for (const p of processTree(pid)) {
    try {
      const rollup = readFileSync(`/proc/${p}/smaps_rollup`, 'utf8')
      const pss = Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0)
      const rss = Number(/^Rss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0)
      processes.push({ pid: p, kind: kind(p), pss, rss })
      present(p, pages)
    } catch {} // gone meanwhile
  }
  return {
    pss: processes.reduce((s, p) => s + p.pss, 0),
    distinct: (pages.size * PAGE) / 1024,
    processes,
  }
}
