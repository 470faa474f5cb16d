// The access guards every operation starts with.
#include "ops/operation.hpp"

namespace obrivo::server {

const Caller& OpContext::require_user() const {
  if (!caller) throw OpError(401, "Não autenticado");
  return *caller;
}

const Caller& OpContext::require_admin() const {
  const Caller& user = require_user();
  if (user.role != "admin") throw OpError(403, "Apenas administradores");
  return user;
}

}  // namespace obrivo::server
