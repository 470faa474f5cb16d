// Every operation of the server but login and logout, found by name.
#include <string>
#include <unordered_map>

#include "ops/groups.hpp"

namespace obrivo::server {

const Operation* find_operation(std::string_view name) {
  static const auto table = [] {
    std::unordered_map<std::string_view, const Operation*> t;
    for (auto group : {ops::project_operations(), ops::step_operations(), ops::template_operations(),
                       ops::client_operations(), ops::user_operations(), ops::me_operations()})
      for (const Operation& op : group) t.emplace(op.name, &op);
    return t;
  }();
  const auto found = table.find(name);
  return found == table.end() ? nullptr : found->second;
}

}  // namespace obrivo::server
