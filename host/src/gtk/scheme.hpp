// Serves the built-in resources on obrivo://localhost/.
#pragma once

#include <webkit2/webkit2.h>

#include "../resource_table.hpp"

namespace obrivo::gtk {

// Registers the scheme on the context: secure and CORS-enabled, answered from
// the table.
void register_resource_scheme(WebKitWebContext* context, const ResourceTable* table);

}  // namespace obrivo::gtk
