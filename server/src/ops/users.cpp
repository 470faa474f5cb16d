// Accounts: listing, creating, changing roles and removing.
#include <array>

#include "auth/passwords.hpp"
#include "ops/args.hpp"
#include "ops/groups.hpp"
#include "ops/records.hpp"
#include "ops/support.hpp"
#include "ops/values.hpp"

namespace obrivo::server::ops {
namespace {

// Sorted by user name under the obrivo_names collation, with equal names ordered by ord.
const Stmt kList{"ops.users.list",
                 "select " OPS_USER_COLUMNS " from users order by username collate obrivo_names, ord"};
const Stmt kExists{"ops.users.exists", "select 1 from users where username = $1"};
const Stmt kInsert{"ops.users.insert",
                   "insert into users (id, username, password_hash, role, created_at) values ($1, $2, $3, $4, $5)"};
const Stmt kFind{"ops.users.find", "select " OPS_USER_COLUMNS " from users where id = $1"};
const Stmt kSetRole{"ops.users.set_role", "update users set role = $2 where id = $1"};
const Stmt kEndSessions{"ops.users.end_sessions", "delete from sessions where user_id = $1"};
const Stmt kDelete{"ops.users.delete", "delete from users where id = $1"};  // sessions go with it

Json list_users(OpContext& ctx, const Json&) {
  ctx.require_admin();
  Json list = Json::array();
  for (const auto& row : exec(ctx, kList)) list.push_back(public_user(row));
  return list;
}

Json create_user(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const Json* input = arg(args, 0);
  const std::string username = trim_text(field(input, "username"), "username");
  // Length is counted in UTF-16 units as the page counts it, so "ana" is 3 and passes.
  if (utf16_length(username) < 3) throw OpError(400, "username precisa ter ao menos 3 caracteres");
  check_length(username, "username", kUsernameMax);
  const Json* given = field(input, "password");
  // A missing or non-text password reads as empty and fails the 8-unit minimum.
  const std::string password = given != nullptr && given->is_string() ? given->get<std::string>() : "";
  if (utf16_length(password) < 8) throw OpError(400, "senha precisa ter ao menos 8 caracteres");
  check_length(password, "senha", kPasswordMax);
  // Checked before hashing, so a plain duplicate is refused without paying for the hash.
  if (!exec(ctx, kExists, username).empty()) throw OpError(409, "username já existe");
  const Json* role_given = field(input, "role");
  // Any role other than exactly "admin" becomes "user".
  const std::string role = role_given != nullptr && *role_given == "admin" ? "admin" : "user";
  const std::string id = new_id();
  const std::string created_at = iso_time(ctx.now);
  try {
    exec(ctx, kInsert, id, username, hash_password(password, ctx.hash_iterations), role, created_at);
  } catch (const pqxx::unique_violation&) {
    throw OpError(409, "username já existe");  // made meanwhile by another caller
  }
  notify(ctx, "user", id, "createUser");
  // The answer leaves out the password hash.
  return {{"id", id}, {"username", username}, {"role", role}, {"created_at", created_at}};
}

Json update_user_role(OpContext& ctx, const Json& args) {
  const Caller& caller = ctx.require_admin();
  const auto id = id_of(arg(args, 0));
  const Json* role = arg(args, 1);
  const bool to_admin = role != nullptr && *role == "admin";
  // Self-demotion is refused before the lookup; any role other than "admin" counts as demotion
  // here, even an invalid one.
  if (id && *id == caller.id && !to_admin) throw OpError(403, "admin não pode rebaixar a si mesmo");
  const auto found = id ? exec(ctx, kFind, *id) : pqxx::result{};
  if (found.empty()) throw OpError(404, "Usuário não encontrado");
  // The role is validated only after the user is found, so a bad role for an unknown id gives 404.
  if (!to_admin && !(role != nullptr && *role == "user")) throw OpError(400, "role precisa ser admin ou user");
  Json user = public_user(found[0]);
  const std::string new_role = to_admin ? "admin" : "user";
  // Setting the current role again writes nothing, ends no session and sends no notice.
  if (user["role"] != new_role) {
    exec(ctx, kSetRole, *id, new_role);
    exec(ctx, kEndSessions, *id);  // its sessions carried the old role
    notify(ctx, "user", *id, "updateUserRole");
    user["role"] = new_role;
  }
  return user;
}

Json remove_user(OpContext& ctx, const Json& args) {
  const Caller& caller = ctx.require_admin();
  const auto id = id_of(arg(args, 0));
  // Self-removal is refused; an unknown or missing id returns null with no notice.
  if (id && *id == caller.id) throw OpError(403, "não é possível excluir a si mesmo");
  if (id && exec(ctx, kDelete, *id).affected_rows() > 0) notify(ctx, "user", *id, "removeUser");
  return nullptr;
}

const std::array kOperations{
    Operation{"listUsers", false, list_users},
    Operation{"createUser", true, create_user},
    Operation{"updateUserRole", true, update_user_role},
    Operation{"removeUser", true, remove_user},
};

}  // namespace

std::span<const Operation> user_operations() { return kOperations; }

}  // namespace obrivo::server::ops
