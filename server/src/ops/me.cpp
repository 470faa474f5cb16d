// Who holds the session.
#include <array>

#include "ops/groups.hpp"
#include "ops/records.hpp"
#include "ops/support.hpp"

namespace obrivo::server::ops {
namespace {

const Stmt kFind{"ops.me.find", "select " OPS_USER_COLUMNS " from users where id = $1"};

Json me(OpContext& ctx, const Json&) {
  const Caller& caller = ctx.require_user();
  const auto found = exec(ctx, kFind, caller.id);
  if (found.empty()) throw OpError(401, "Não autenticado");  // removed since the session was read
  return public_user(found[0]);
}

const std::array kOperations{Operation{"me", false, me}};

}  // namespace

std::span<const Operation> me_operations() { return kOperations; }

}  // namespace obrivo::server::ops
