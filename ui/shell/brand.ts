// The product logo, served as a static file (resources/obrivo.svg). Bound as
// a value so the bundler leaves the path alone.
export const LOGO_URL = '/obrivo.svg'
