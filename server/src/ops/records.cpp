/*
 * Builds the answer records from query rows by column index, so each select must list its columns
 * in the OPS_*_COLUMNS order or in the summary query's order. The keys are inserted in the order
 * the answers show them. Nullable text columns go through text_or_null, which turns SQL null into
 * JSON null; the others are read directly as text or numbers.
 */
#include "ops/records.hpp"

namespace obrivo::server::ops {

Json text_or_null(const pqxx::field& f) {
  if (f.is_null()) return nullptr;
  return f.c_str();
}

Json step_record(const pqxx::row& r) {
  Json s = Json::object();
  s["id"] = r[0].c_str();
  s["project_id"] = r[1].c_str();
  s["title"] = r[2].c_str();
  s["description"] = text_or_null(r[3]);
  s["weight"] = r[4].as<int>();
  s["status"] = r[5].c_str();
  // Positions are read as long long, matching NewStep::position.
  s["position"] = r[6].as<long long>();
  s["start_date"] = text_or_null(r[7]);
  s["end_date"] = text_or_null(r[8]);
  return s;
}

Json template_step_record(const pqxx::row& r) {
  Json s = Json::object();
  s["id"] = r[0].c_str();
  s["template_id"] = r[1].c_str();
  s["title"] = r[2].c_str();
  s["description"] = text_or_null(r[3]);
  s["weight"] = r[4].as<int>();
  s["position"] = r[5].as<long long>();
  return s;
}

Json client_record(const pqxx::row& r) {
  Json c = Json::object();
  c["id"] = r[0].c_str();
  c["name"] = r[1].c_str();
  c["doc"] = text_or_null(r[2]);
  c["email"] = text_or_null(r[3]);
  c["created_at"] = r[4].c_str();
  return c;
}

Json public_user(const pqxx::row& r) {
  Json u = Json::object();
  u["id"] = r[0].c_str();
  u["username"] = r[1].c_str();
  u["role"] = r[2].c_str();
  u["created_at"] = r[3].c_str();
  return u;
}

Json project_summary(const pqxx::row& r) {
  Json p = Json::object();
  p["id"] = r[0].c_str();
  p["name"] = r[1].c_str();
  p["description"] = text_or_null(r[2]);
  p["nota_fiscal"] = text_or_null(r[3]);
  p["client_id"] = text_or_null(r[4]);
  p["client_name"] = text_or_null(r[5]);
  p["template_id"] = text_or_null(r[6]);
  p["created_at"] = r[7].c_str();
  // Counts and weight sums are read as long long, wide enough for the count and sum results of the
  // summary query.
  p["steps_count"] = r[8].as<long long>();
  p["steps_done_count"] = r[9].as<long long>();
  p["weight_total"] = r[10].as<long long>();
  p["weight_done"] = r[11].as<long long>();
  return p;
}

Json template_summary(const pqxx::row& r) {
  Json t = Json::object();
  t["id"] = r[0].c_str();
  t["name"] = r[1].c_str();
  t["description"] = text_or_null(r[2]);
  t["created_at"] = r[3].c_str();
  t["steps_count"] = r[4].as<long long>();
  return t;
}

}  // namespace obrivo::server::ops
