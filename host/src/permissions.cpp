/*
 * Lists the shell operations the host knows, the named sets that grant them, and window "main"'s
 * allow-list built from two of those sets. An AllowList merges its sets' operations into one
 * ordered set that allows lookup by string_view.
 */
#include "permissions.hpp"

#include <algorithm>

namespace obrivo {

const std::vector<std::string>& known_shell_operations() {
  static const std::vector<std::string> kOps = {
      "app:name",           "app:version",      "window:title",    "window:inner_size", "opener:open_url",
      "opener:reveal_item", "window:set_title", "window:set_size", "window:close",      "window:create",
  };
  return kOps;
}

const PermissionSet& core_default_set() {
  static const PermissionSet kSet{"core:default", {"app:name", "app:version", "window:title", "window:inner_size"}};
  return kSet;
}

const PermissionSet& opener_default_set() {
  static const PermissionSet kSet{"opener:default", {"opener:open_url", "opener:reveal_item"}};
  return kSet;
}

AllowList::AllowList(std::string window, const std::vector<const PermissionSet*>& sets) : window_(std::move(window)) {
  for (const PermissionSet* set : sets)
    for (const auto& op : set->operations) granted_.insert(op);
}

Access AllowList::access(std::string_view operation) const {
  const auto& known = known_shell_operations();
  // The known list is checked first, so an operation some set grants but the host does not know
  // reads Unknown, not Granted.
  if (std::find(known.begin(), known.end(), operation) == known.end()) return Access::Unknown;
  return granted_.count(operation) ? Access::Granted : Access::Refused;
}

AllowList main_window_allow_list() { return AllowList("main", {&core_default_set(), &opener_default_set()}); }

}  // namespace obrivo
