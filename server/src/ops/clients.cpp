// Keeping the clients that projects can be linked to.
#include <array>

#include "ops/args.hpp"
#include "ops/groups.hpp"
#include "ops/records.hpp"
#include "ops/support.hpp"

namespace obrivo::server::ops {
namespace {

// Rows come in OPS_CLIENT_COLUMNS order for client_record; clients whose names sort equal under
// the obrivo_names collation keep their stored ord order.
const Stmt kList{"ops.clients.list",
                 "select " OPS_CLIENT_COLUMNS " from clients order by name collate obrivo_names, ord"};
const Stmt kInsert{"ops.clients.insert",
                   "insert into clients (id, name, doc, email, created_at) values ($1, $2, $3, $4, $5)"};
// Same columns as the list, so created_at is column 4 when update_client answers the stored value.
const Stmt kFind{"ops.clients.find", "select " OPS_CLIENT_COLUMNS " from clients where id = $1"};
const Stmt kUpdate{"ops.clients.update", "update clients set name = $2, doc = $3, email = $4 where id = $1"};
const Stmt kDelete{"ops.clients.delete", "delete from clients where id = $1"};
// Projects keep no reference to a removed client.
const Stmt kUnlink{"ops.clients.unlink", "update projects set client_id = null where client_id = $1"};

struct ClientFields {
  std::string name;
  std::optional<std::string> doc, email;
};

// The name is trimmed and required before any length is checked, so "   " or an absent input
// (nullptr reads as "") is refused with "name is required"; a blank doc or email becomes null.
ClientFields fields_of(const Json* input) {
  ClientFields c;
  c.name = trim_text(field(input, "name"), "name");
  if (c.name.empty()) throw OpError(400, "name is required");
  c.doc = trim_or_null(field(input, "doc"), "doc");
  c.email = trim_or_null(field(input, "email"), "email");
  check_length(c.name, "name", kNameMax);
  check_length(c.doc, "doc", kShortTextMax);
  check_length(c.email, "email", kShortTextMax);
  return c;
}

// Answers from the values just written instead of reading the row back, with the keys in
// client_record's order.
Json record(const std::string& id, const ClientFields& c, const std::string& created_at) {
  Json j = Json::object();
  j["id"] = id;
  j["name"] = c.name;
  j["doc"] = c.doc ? Json(*c.doc) : Json(nullptr);
  j["email"] = c.email ? Json(*c.email) : Json(nullptr);
  j["created_at"] = created_at;
  return j;
}

Json list_clients(OpContext& ctx, const Json&) {
  ctx.require_user();
  Json list = Json::array();
  for (const auto& row : exec(ctx, kList)) list.push_back(client_record(row));
  return list;
}

Json create_client(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const ClientFields c = fields_of(arg(args, 0));
  const std::string id = new_id();
  const std::string created_at = iso_time(ctx.now);
  exec(ctx, kInsert, id, c.name, c.doc, c.email, created_at);
  notify(ctx, "client", id, "createClient");
  return record(id, c, created_at);
}

Json update_client(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const auto id = id_of(arg(args, 0));
  // The client is looked up before its new fields are read, so an unknown or non-text id answers
  // 404 even when those fields would be refused; no id leaves an empty result.
  const auto found = id ? exec(ctx, kFind, *id) : pqxx::result{};
  if (found.empty()) throw OpError(404, "Cliente não encontrado");
  const ClientFields c = fields_of(arg(args, 1));
  exec(ctx, kUpdate, *id, c.name, c.doc, c.email);
  notify(ctx, "client", *id, "updateClient");
  // The update leaves created_at alone, so the stored value is answered.
  return record(*id, c, found[0][4].c_str());
}

// Removing is idempotent: a non-text id, or an id with nothing to delete or unlink, answers null
// without notifying.
Json remove_client(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const auto id = id_of(arg(args, 0));
  if (!id) return nullptr;
  const bool removed = exec(ctx, kDelete, *id).affected_rows() > 0;
  // Also without such a client: a project may name an id that no client has.
  const bool unlinked = exec(ctx, kUnlink, *id).affected_rows() > 0;
  if (removed || unlinked) notify(ctx, "client", *id, "removeClient");
  return nullptr;
}

// The second member marks whether the operation writes; none of these queue on a serial key.
const std::array kOperations{
    Operation{"listClients", false, list_clients},
    Operation{"createClient", true, create_client},
    Operation{"updateClient", true, update_client},
    Operation{"removeClient", true, remove_client},
};

}  // namespace

std::span<const Operation> client_operations() { return kOperations; }

}  // namespace obrivo::server::ops
