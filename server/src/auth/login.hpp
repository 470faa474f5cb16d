// Signing in: throttle first, then the account is read, its hash checked on
// the hashing threads outside any transaction, and a session opened.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <string>

#include "app/services.hpp"
#include "ops/operation.hpp"

namespace obrivo::server::auth {

inline constexpr const char* kBadCredentials = "Usuário ou senha inválidos";

boost::asio::awaitable<app::CallResult> login(app::Services& services, const Json& args, const std::string& peer);

}  // namespace obrivo::server::auth
