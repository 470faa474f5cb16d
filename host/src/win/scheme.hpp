// Serves the built-in resources on obrivo://localhost/: the scheme is
// registered with the environment (secure, with an authority, so that the
// page's origin, and with it its stored data, is the same as on Linux) and
// its requests are answered from the table.
#pragma once

#include "../resource_table.hpp"
#include "com.hpp"

namespace obrivo::win {

// Environment options that register the scheme.
ComPtr<ICoreWebView2EnvironmentOptions> scheme_options();

// Answers every request for the scheme from the table.
void serve_resources(ICoreWebView2* view, ICoreWebView2Environment* environment, const ResourceTable* table,
                     EventTokens& tokens);

}  // namespace obrivo::win
