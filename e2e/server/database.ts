// The test databases: made, emptied and read through psql and the server's
// own export, on the cluster that scripts/pg-cluster started.
import { spawnSync } from 'node:child_process'
import { mkdtempSync, readFileSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { hashPassword } from '../../service/passwords'
import { testEnv, TEST_HASH_ITERATIONS } from './env'

/** The seeded administrator's fixed id, as the server (and the desktop) give it. */
export const SEEDED_ADMIN_ID = '00000000-0000-4000-8000-000000000001'

export function psql(url: string, sql: string): string {
  const r = spawnSync('psql', ['-X', '-q', '-v', 'ON_ERROR_STOP=1', '-At', '-d', url, '-c', sql], {
    encoding: 'utf8',
  })
  if (r.status !== 0) throw new Error(`psql failed: ${r.stderr || r.error}`)
  return r.stdout.trim()
}

/** The URL of another database of the same cluster. */
export function databaseUrlFor(name: string, base = testEnv.databaseUrl()): string {
  const u = new URL(base)
  u.pathname = `/${name}`
  return u.toString()
}

/** A new empty database (dropped first when it exists); gives its URL. */
export function freshDatabase(name: string): string {
  const admin = databaseUrlFor('postgres')
  psql(admin, `drop database if exists ${name} with (force)`)
  psql(admin, `create database ${name}`)
  return databaseUrlFor(name)
}

/**
 * Empties every table of the schema but the migrations' record, and puts back
 * the seeded administrator with the given password: the data set a server
 * starts with on an empty database.
 */
export async function resetDatabase(url: string, adminPassword: string): Promise<void> {
  const hash = await hashPassword(adminPassword, TEST_HASH_ITERATIONS)
  const now = new Date().toISOString()
  psql(
    url,
    `do $$ declare t text; begin
       select string_agg(format('%I.%I', schemaname, tablename), ', ') into t
         from pg_tables where schemaname = 'public' and tablename <> 'schema_version';
       if t is not null then execute 'truncate ' || t || ' cascade'; end if;
     end $$;
     insert into users (id, username, password_hash, role, created_at)
       values ('${SEEDED_ADMIN_ID}', 'admin', '${hash}', 'admin', '${now}');`,
  )
}

/** Runs `obrivo-server <args>` against a database; gives its exit status and output. */
export function runServerCommand(url: string, args: string[], env: Record<string, string> = {}) {
  const r = spawnSync(testEnv.binary(), args, {
    encoding: 'utf8',
    env: { ...process.env, OBRIVO_DATABASE_URL: url, ...env },
    timeout: 120_000,
  })
  return { status: r.status, stdout: r.stdout, stderr: r.stderr }
}

/** The stored data as the desktop's document text, written by `obrivo-server export`. */
export function exportDocument(url: string): string {
  const dir = mkdtempSync(join(tmpdir(), 'obrivo-export-'))
  try {
    const file = join(dir, 'doc.json')
    const r = runServerCommand(url, ['export', file])
    if (r.status !== 0) throw new Error(`export failed (${r.status}): ${r.stderr}`)
    return readFileSync(file, 'utf8')
  } finally {
    rmSync(dir, { recursive: true, force: true })
  }
}
