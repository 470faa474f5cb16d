/*
 * Imports a desktop's stored document into a new database and exports the database back as that
 * document. Import parses the text, unwrapping a document kept as a quoted string, and repairs it
 * through repair_document. Then, in one transaction, it locks all six tables and refuses a
 * database holding more than the seeded administrator. It keeps that administrator only when the
 * document has none, and bulk-inserts each list as JSON through json_to_recordset, with the
 * record's place in an ord column and its unknown fields in an extra column. Export reads the same
 * columns back in ord order inside one repeatable-read, read-only transaction, merging extra back
 * in and attaching steps to their owners. Both directions share the column lists below.
 */
#include "transfer/transfer.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "auth/passwords.hpp"
#include "ops/support.hpp"
#include "transfer/repair.hpp"

namespace obrivo::server {
namespace {

using transfer::Json;

// The desktop hashes at this count; clear-text passwords of old documents get the same.
constexpr int kImportHashIterations = 600000;

// The order here fixes the insert columns and the order in which export writes known fields.
// record_from reads fields by index in this order, and export_with_steps relies on id coming first
// and, in step lists, the owner id second.
const std::vector<std::string> kUserColumns{"id", "username", "password_hash", "role", "created_at"};
const std::vector<std::string> kClientColumns{"id", "name", "doc", "email", "created_at"};
const std::vector<std::string> kTemplateColumns{"id", "name", "description", "created_at"};
const std::vector<std::string> kTemplateStepColumns{"id", "template_id", "title", "description", "weight", "position"};
const std::vector<std::string> kProjectColumns{"id",        "name",        "description", "nota_fiscal",
                                               "client_id", "template_id", "created_at"};
const std::vector<std::string> kStepColumns{"id",     "project_id", "title",      "description", "weight",
                                            "status", "position",   "start_date", "end_date"};

// "steps" counts as known so it never lands in extra; row_of then drops it, since steps go to
// their own table.
bool known(const std::vector<std::string>& columns, const std::string& key) {
  return key == "steps" || std::find(columns.begin(), columns.end(), key) != columns.end();
}

// A row for json_to_recordset: the known columns, the stored order and the unknown fields.
Json row_of(const Json& record, const std::vector<std::string>& columns, long long ord) {
  // For example, user {"id":"a","username":"b","theme":"dark"} at ord 3 gives
  // {"id":"a","username":"b","ord":3,"extra":{"theme":"dark"}}. Without unknown fields extra is
  // null, which add_extra skips on export. A missing known column is just absent from the row, and
  // json_to_recordset reads it as null.
  Json row = Json::object();
  Json extra = Json::object();
  for (const auto& [key, value] : record.items()) {
    if (known(columns, key)) {
      if (key != "steps") row[key] = value;
    } else {
      extra[key] = value;
    }
  }
  row["ord"] = ord;
  row["extra"] = extra.empty() ? Json(nullptr) : extra;
  return row;
}

// "insert into <table> (<columns>, ord, extra) select ... from json_to_recordset($1)".
std::string insert_sql(const std::string& table, const std::vector<std::string>& columns,
                       const std::map<std::string, std::string>& types) {
  // Each column appears twice: in the insert and select lists (names), and typed in the record
  // definition (defs), as text unless types names it. For users this ends "as x(id text, username
  // text, password_hash text, role text, created_at text, ord bigint, extra json)".
  std::string names, defs;
  for (const auto& c : columns) {
    names += c + ", ";
    const auto t = types.find(c);
    defs += c + " " + (t == types.end() ? "text" : t->second) + ", ";
  }
  return "insert into " + table + " (" + names + "ord, extra) select " + names +
         "ord, extra from json_to_recordset($1::json) as x(" + defs + "ord bigint, extra json)";
}

void insert_rows(pqxx::work& tx, const std::string& table, const std::vector<std::string>& columns, const Json& rows) {
  // An empty list sends no statement at all. The whole list travels as one JSON parameter, so one
  // statement inserts every row.
  if (rows.empty()) return;
  static const std::map<std::string, std::string> types{{"weight", "integer"}, {"position", "integer"}};
  tx.exec_params(insert_sql(table, columns, types), rows.dump());
}

// The table name is spliced into the SQL, so callers pass only the fixed table names.
long long count(pqxx::work& tx, const char* table) {
  return tx.exec1(std::string("select count(*) from ") + table)[0].as<long long>();
}

// The fixed id the desktop gives its seeded administrator, or the next one a document's account does not hold.
std::string free_seed_id(const Json& users) {
  // Tries ids ending in 1, 2, 3 and so on, zero-padded to twelve digits, and returns the first
  // that no account of the document holds. If no account holds ...000000000001, n = 1 wins at
  // once. The loop ends because the document holds finitely many accounts.
  for (int n = 1;; n++) {
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n);
    bool taken = false;
    for (const auto& u : users) taken = taken || u["id"] == id;
    if (!taken) return id;
  }
}

// Reads the first columns.size() fields by position, in select_sql's order. weight and position
// come back as numbers, null stays null, and every other column, ids and time stamps included,
// comes back as text.
Json record_from(const pqxx::row& row, const std::vector<std::string>& columns) {
  Json r = Json::object();
  for (std::size_t i = 0; i < columns.size(); i++) {
    const auto& f = row[static_cast<pqxx::row::size_type>(i)];
    if (f.is_null()) r[columns[i]] = nullptr;
    else if (columns[i] == "weight" || columns[i] == "position") r[columns[i]] = f.as<long long>();
    else r[columns[i]] = f.c_str();
  }
  return r;
}

// ordered_json keeps insertion order, so the unknown fields land after the known ones, as the
// repaired document had them.
void add_extra(Json& record, const pqxx::field& extra) {
  if (extra.is_null()) return;
  for (auto& [key, value] : Json::parse(extra.c_str()).items()) record[key] = value;
}

// order is spliced in as given, for example "template_id, ord" for steps. extra always comes last,
// so its index equals columns.size().
std::string select_sql(const std::string& table, const std::vector<std::string>& columns, const std::string& order) {
  std::string sql = "select ";
  for (const auto& c : columns) sql += c + ", ";
  return sql + "extra from " + table + " order by " + order;
}

Json export_list(pqxx::transaction_base& tx, const std::string& table, const std::vector<std::string>& columns) {
  Json list = Json::array();
  for (const auto& row : tx.exec(select_sql(table, columns, "ord"))) {
    Json r = record_from(row, columns);
    add_extra(r, row[static_cast<pqxx::row::size_type>(columns.size())]);
    list.push_back(std::move(r));
  }
  return list;
}

// Records with their steps ("steps" after the known fields, as the desktop writes it).
Json export_with_steps(pqxx::transaction_base& tx, const std::string& table, const std::vector<std::string>& columns,
                       const std::string& step_table, const std::vector<std::string>& step_columns,
                       const std::string& owner_column) {
  // Steps are read first, grouped by owner id (row[1]) and kept in ord order within each owner.
  // Owners then take their group by id (row[0]); an owner without steps gets an empty array, and
  // steps whose owner id matches no owner row are left out.
  std::map<std::string, Json> steps;
  for (const auto& row : tx.exec(select_sql(step_table, step_columns, owner_column + ", ord"))) {
    Json s = record_from(row, step_columns);
    add_extra(s, row[static_cast<pqxx::row::size_type>(step_columns.size())]);
    auto& list = steps[row[1].c_str()];
    // steps[...] creates a null entry on first sight of an owner; it becomes an array before the
    // first push.
    if (list.is_null()) list = Json::array();
    list.push_back(std::move(s));
  }
  Json out = Json::array();
  for (const auto& row : tx.exec(select_sql(table, columns, "ord"))) {
    Json r = record_from(row, columns);
    const auto found = steps.find(row[0].c_str());
    // "steps" is set before add_extra so it follows the known fields and precedes the unknown
    // ones.
    r["steps"] = found == steps.end() ? Json::array() : std::move(found->second);
    add_extra(r, row[static_cast<pqxx::row::size_type>(columns.size())]);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace

void import_document(pqxx::connection& conn, const std::string& json_text) {
  Json stored;
  try {
    stored = Json::parse(json_text);
  } catch (const Json::parse_error& e) {
    throw std::runtime_error(std::string("the file is not JSON text: ") + e.what());
  }
  // The document copied out of the browser's storage as a quoted string: the text inside is the document.
  if (stored.is_string()) {
    try {
      stored = Json::parse(stored.get<std::string>());
    } catch (const Json::parse_error& e) {
      throw std::runtime_error(std::string("the file holds a text that is no stored document: ") + e.what());
    }
  }
  // Clear-text passwords are hashed at the desktop's count rather than the server's configured
  // one.
  const transfer::RepairDeps deps{
      ops::new_id, [](const std::string& password) { return hash_password(password, kImportHashIterations); }};
  Json doc = transfer::repair_document(stored, deps);

  // Everything up to commit is one transaction; a throw before commit leaves the pqxx::work
  // uncommitted, so a refused import, including the delete below, changes nothing.
  pqxx::work tx(conn);
  // A server running on the same database waits until the import is done.
  tx.exec("lock table users, clients, templates, template_steps, projects, steps in exclusive mode");
  // Counts are taken under the exclusive lock, so no other session can add rows between this check
  // and the inserts.
  if (count(tx, "projects") > 0 || count(tx, "clients") > 0 || count(tx, "templates") > 0)
    throw std::runtime_error(
        "the database already holds projects, clients or templates; import only into a new database");
  if (count(tx, "users") > 1)
    throw std::runtime_error(
        "the database already holds accounts besides the first administrator; import only into a new database");

  Json& users = doc["users"];
  const bool has_admin = std::any_of(users.begin(), users.end(), [](const Json& u) { return u["role"] == "admin"; });
  if (!has_admin) {
    // Somebody must be able to get in and administer: the seeded administrator stays.
    const auto seeded = tx.exec("select username, password_hash, created_at from users");
    if (seeded.empty())
      throw std::runtime_error(
          "the document has no administrator and the database none to keep; start the server once "
          "with the first administrator's password, then import");
    users.push_back({{"id", free_seed_id(users)},
                     {"username", seeded[0][0].c_str()},
                     {"password_hash", seeded[0][1].c_str()},
                     {"role", "admin"},
                     {"created_at", seeded[0][2].c_str()}});
  }
  // The stored row goes before the inserts, since a kept administrator returns as the pushed copy
  // above.
  tx.exec("delete from users");  // the seeded administrator, and its sessions

  // Appended lists count up from the sequence; lists that grow at the front
  // count up from 0 (new records take -nextval, before them).
  const long long base = tx.exec1("select nextval('stored_order')")[0].as<long long>();
  // Example: nextval gives 5, with 2 users and 3 clients. Users get ords 5 and 6, clients 5, 6 and
  // 7, so top becomes 8. Templates and projects count 0, 1, … regardless of base.
  long long top = base;
  const auto rows = [&](const Json& list, const std::vector<std::string>& columns, bool appended) {
    Json out = Json::array();
    long long i = 0;
    for (const auto& r : list) out.push_back(row_of(r, columns, appended ? base + i++ : i++));
    if (appended) top = std::max(top, base + i);
    return out;
  };
  // Each owner's steps are numbered from 0 in document order. The owner column comes from the step
  // record itself, which the repaired document fills.
  const auto steps_of = [&](const Json& list, const std::vector<std::string>& columns) {
    Json out = Json::array();
    for (const auto& owner : list) {
      long long i = 0;
      for (const auto& s : owner["steps"]) out.push_back(row_of(s, columns, i++));
    }
    return out;
  };
  try {
    // Owners go in before the rows that name them: clients and templates before projects, each
    // owner list before its steps.
    insert_rows(tx, "users", kUserColumns, rows(users, kUserColumns, true));
    insert_rows(tx, "clients", kClientColumns, rows(doc["clients"], kClientColumns, true));
    insert_rows(tx, "templates", kTemplateColumns, rows(doc["templates"], kTemplateColumns, false));
    insert_rows(tx, "template_steps", kTemplateStepColumns, steps_of(doc["templates"], kTemplateStepColumns));
    insert_rows(tx, "projects", kProjectColumns, rows(doc["projects"], kProjectColumns, false));
    insert_rows(tx, "steps", kStepColumns, steps_of(doc["projects"], kStepColumns));
  } catch (const pqxx::data_exception& e) {
    throw std::runtime_error(std::string("the document holds a value the database cannot store: ") + e.what());
  }
  // Moves the sequence past every appended ord, so records the server appends later sort after the
  // imported ones.
  tx.exec_params("select setval('stored_order', $1)", top + 1);
  tx.commit();
}

std::string export_document(pqxx::connection& conn) {
  // Repeatable read gives all the selects one snapshot, so steps and their owners agree even while
  // other sessions write.
  pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> tx(conn);
  Json doc = Json::object();
  doc["users"] = export_list(tx, "users", kUserColumns);
  doc["clients"] = export_list(tx, "clients", kClientColumns);
  doc["templates"] =
      export_with_steps(tx, "templates", kTemplateColumns, "template_steps", kTemplateStepColumns, "template_id");
  doc["projects"] = export_with_steps(tx, "projects", kProjectColumns, "steps", kStepColumns, "project_id");
  tx.commit();
  // dump() without an indent writes the compact text.
  return doc.dump();
}

}  // namespace obrivo::server
