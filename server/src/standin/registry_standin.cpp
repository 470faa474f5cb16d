// Built only while the operations' table is not in the tree: no operation.
#include "ops/operation.hpp"

namespace obrivo::server {

const Operation* find_operation(std::string_view) { return nullptr; }

}  // namespace obrivo::server
