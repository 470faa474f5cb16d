// Host benchmark (figures only): start-up and memory beside Chromium, then
// sizes. BENCH_RUNS sets the number of runs (default 10).
import { join } from 'node:path'
import { printSizes } from './sizes.mjs'
import { benchStart } from './start.mjs'

const root = join(import.meta.dirname, '../..')
await benchStart()
printSizes(root)
