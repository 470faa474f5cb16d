// The start-up timeline in the debug log.
#pragma once

namespace obrivo::gtk {

// Logs a milestone: milliseconds since the process began (static
// initialisation, just before main), and the main thread's processor time so
// far, which a busy machine does not inflate.
void timeline(const char* milestone);

}  // namespace obrivo::gtk
