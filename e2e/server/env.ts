// What the server layer hands to its tests, read from the environment.
function required(name: string): string {
  const value = process.env[name]
  if (!value) throw new Error(`${name} is not set: run these tests through scripts/server-layer.mjs`)
  return value
}

export const testEnv = {
  /** Base URL of the shared server, e.g. http://127.0.0.1:40123 */
  server: () => required('OBRIVO_TEST_SERVER'),
  /** libpq URL of the shared server's database. */
  databaseUrl: () => required('OBRIVO_TEST_DATABASE_URL'),
  /** The cluster's folder, for scripts/pg-cluster stop/start. */
  clusterDir: () => required('OBRIVO_TEST_PG_DIR'),
  /** The shared server's first administrator password. */
  adminPassword: () => required('OBRIVO_TEST_ADMIN_PASSWORD'),
  /** An origin the shared server allows besides the desktop page's. */
  extraOrigin: () => required('OBRIVO_TEST_EXTRA_ORIGIN'),
  binary: () => process.env.OBRIVO_SERVER_BIN ?? 'build-server/obrivo-server',
}

/** PBKDF2 count of new hashes on test servers: the cost of the real count buys nothing here. */
export const TEST_HASH_ITERATIONS = 1000
