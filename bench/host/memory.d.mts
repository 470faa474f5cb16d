export interface ProcessMemory {
  pid: number
  kind: string
  /** KiB */
  pss: number
  /** KiB */
  rss: number
}

export function processTree(pid: number): number[]
export function treeMemory(pid: number): { pss: number; distinct: number; processes: ProcessMemory[] }
