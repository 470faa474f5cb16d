// The toolkit puts a few structural style sheets of its own into the page
// once and keeps a record of them, but each of its components and directives
// clears that record as it mounts (a directive also as its element updates),
// so the next one writes the same sheets again. Every such write makes the
// engine parse the sheet and restyle the whole page, and leaves a watcher
// behind that is never stopped: dozens per screen, thousands in a day's work.
// The page's theme is built ahead of time and never changes while the page
// runs, so the record is kept for the page's lifetime.
import Base from '@primevue/core/base'

export function keepToolkitStyleRecord(): void {
  Base.clearLoadedStyleNames = () => undefined
}
