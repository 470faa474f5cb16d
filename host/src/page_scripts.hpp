// The scripts the host adds to every page of the window at document start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace obrivo {

// The name of the script message handler the bridge posts to.
inline constexpr std::string_view kBridgeHandler = "obrivo";

// Defines window.__OBRIVO__.invoke(command, args = {}) -> Promise, and
// window.__OBRIVO__.adminPassword when a password is given.
std::string bridge_script(const std::optional<std::string>& admin_password);

// Hands clicks on links meant for a new window (target "_blank", or Ctrl or
// Shift held) with a web, mail or telephone address to the opener.
std::string link_click_script();

}  // namespace obrivo
