// The program's version, read from its one source: the host's CMake project.
import { readFileSync } from 'node:fs'

const cmake = readFileSync(new URL('../host/CMakeLists.txt', import.meta.url), 'utf8')
const found = /^project\(obrivo VERSION (\d+\.\d+\.\d+)/m.exec(cmake)
if (!found) throw new Error('host/CMakeLists.txt names no project version')

export const version: string = found[1]
