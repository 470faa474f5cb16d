// The shell operations the host knows and the allow-list of window "main".
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace obrivo {

struct PermissionSet {
  std::string name;
  std::vector<std::string> operations;
};

// Every shell operation the host implements, granted or not.
const std::vector<std::string>& known_shell_operations();

// The sets a window may be granted.
const PermissionSet& core_default_set();
const PermissionSet& opener_default_set();

enum class Access { Granted, Refused, Unknown };

class AllowList {
 public:
  AllowList(std::string window, const std::vector<const PermissionSet*>& sets);
  const std::string& window() const { return window_; }
  Access access(std::string_view operation) const;
  const std::set<std::string, std::less<>>& granted() const { return granted_; }

 private:
  std::string window_;
  std::set<std::string, std::less<>> granted_;
};

// The allow-list of window "main": the core and opener default sets.
AllowList main_window_allow_list();

}  // namespace obrivo
