// Content types of the built-in resources, by file extension.
#pragma once

#include <string_view>

namespace obrivo {

// The content type for a resource path; "application/octet-stream" when the
// extension is unknown.
std::string_view content_type_for(std::string_view path);

}  // namespace obrivo
