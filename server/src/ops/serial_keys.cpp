/*
 * Turns an operation's first argument into the key of the project or template whose steps it
 * changes. The "named" forms prefix the given id. The "of_step" forms look the owner up with a
 * prepared statement run through a pqxx::nontransaction, so no transaction block is opened. Each
 * returns empty when the argument is no id or no row matches.
 */
#include "ops/serial_keys.hpp"

#include "ops/args.hpp"

namespace obrivo::server::ops {
namespace {

std::string owner_of(pqxx::connection& conn, const Json& args, const char* name, const char* sql,
                     const std::string& kind) {
  const auto id = id_of(arg(args, 0));
  if (!id) return {};
  conn.prepare(name, sql);
  pqxx::nontransaction n(conn);
  const pqxx::result r = n.exec_prepared(name, *id);
  // A match joins the prefix to the owner column, so "project:" and "p1" give "project:p1".
  return r.empty() ? std::string() : kind + r[0][0].c_str();
}

}  // namespace

// No lookup is made, so the id of an unknown project still gives a key.
std::string project_named(pqxx::connection&, const Json& args) {
  const auto id = id_of(arg(args, 0));
  return id ? "project:" + *id : std::string();
}

std::string project_of_step(pqxx::connection& conn, const Json& args) {
  return owner_of(conn, args, "ops.keys.step_project", "select project_id from steps where id = $1", "project:");
}

std::string template_named(pqxx::connection&, const Json& args) {
  const auto id = id_of(arg(args, 0));
  return id ? "template:" + *id : std::string();
}

std::string template_of_step(pqxx::connection& conn, const Json& args) {
  return owner_of(conn, args, "ops.keys.template_step_template", "select template_id from template_steps where id = $1",
                  "template:");
}

}  // namespace obrivo::server::ops
