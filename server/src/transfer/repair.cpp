/*
 * Repairs a stored desktop document. repair_document passes each of its four lists to its own
 * repairer. Each repairer keeps only object records and fixes the known fields: ids are made
 * unique with deps.new_id, texts and numbers are coerced as the desktop's script would, weights
 * are clamped, statuses defaulted and step positions renumbered when needed. arrange then rebuilds
 * each record with the known keys first and the unknown ones kept. Users also get clear-text
 * passwords hashed through deps, unusable records dropped and names held unique.
 */
#include "transfer/repair.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ops/values.hpp"

namespace obrivo::server::transfer {
namespace {

using Keys = std::vector<std::string_view>;
// Known keys in the order each rebuilt record lists them; any other stored key is copied after
// them.
const Keys kUserKeys{"id", "username", "password_hash", "role", "created_at"};
const Keys kClientKeys{"id", "name", "doc", "email", "created_at"};
const Keys kTemplateKeys{"id", "name", "description", "created_at", "steps"};
const Keys kTemplateStepKeys{"id", "template_id", "title", "description", "weight", "position"};
const Keys kProjectKeys{"id", "name", "description", "nota_fiscal", "client_id", "template_id", "created_at", "steps"};
const Keys kStepKeys{"id",     "project_id", "title",      "description", "weight",
                     "status", "position",   "start_date", "end_date"};

// Returned by reference for absent keys, so get never builds a value.
const Json kNull = nullptr;

const Json& get(const Json& r, std::string_view key) {
  const auto found = r.find(key);
  return found == r.end() ? kNull : *found;
}

// Required texts: a number or a truth value reads as its text, anything else as empty.
std::string text(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  // Numbers follow JavaScript's String(number): 5 reads as "5" and 1e21 as "1e+21".
  if (v.is_number()) return js_number_text(v.get<double>());
  return {};
}

// Optional texts and references: text as stored, a number as its text, anything else null.
Json optional(const Json& v) {
  // Booleans, objects and arrays become null here, unlike in text, where a truth value keeps its
  // text.
  if (v.is_string()) return v;
  if (v.is_number()) return js_number_text(v.get<double>());
  return nullptr;
}

// Positions order steps as numbers; one that is no number sorts first.
double position(const Json& v) {
  double n = 0;
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    // Blank text is 0, as Number of blank text is; other text goes through js_to_number, and a NaN
    // or infinite result also becomes 0.
    if (ops::js_trim(s).empty()) return 0;
    n = ops::js_to_number(s);
  } else if (v.is_number()) {
    n = v.get<double>();
  } else {
    return 0;
  }
  return std::isfinite(n) ? n : 0;
}

int weight(const Json& v) {
  if (v.is_number()) return ops::normalize_weight(v.get<double>());
  // Text that is no number gives NaN, which normalize_weight turns into 1; null, booleans and
  // objects give 1 directly.
  if (v.is_string()) return ops::normalize_weight(ops::js_to_number(v.get_ref<const std::string&>()));
  return 1;
}

// The stored lists, with anything that is not a list of records left out.
std::vector<Json> records(const Json& v) {
  std::vector<Json> out;
  if (!v.is_array()) return out;
  // Entries that are not objects are dropped; a value that is no list gives no records.
  for (const auto& r : v)
    if (r.is_object()) out.push_back(r);
  return out;
}

// The record with its known fields first, in the desktop's order, and then
// the others as stored. `fields` holds the repaired known values.
Json arrange(const Json& stored, const Keys& keys, Json fields) {
  Json out = Json::object();
  for (auto key : keys) {
    const auto found = fields.find(key);
    // Only keys present in fields are written, so a key the repairer leaves out stays absent.
    if (found != fields.end()) out[std::string(key)] = std::move(*found);
  }
  for (const auto& [key, value] : stored.items())
    if (std::find(keys.begin(), keys.end(), key) == keys.end() && key != "password") out[key] = value;
  return out;
}

// One record per id: an id that is no text, empty or taken gets a fresh one.
std::string unique_id(const Json& v, std::set<std::string>& taken, const RepairDeps& deps) {
  std::string id = v.is_string() ? v.get<std::string>() : std::string();
  // An id already taken by an earlier record of the same set is replaced, so its first holder
  // keeps it.
  if (id.empty() || taken.count(id)) {
    // Draws again until the fresh id is unused.
    do id = deps.new_id();
    while (taken.count(id));
  }
  taken.insert(id);
  return id;
}

// The known fields a record has are repaired; optional ones it lacks stay absent
// in the desktop, and read as null in every answer: here they are null.
Json optional_field(const Json& r, std::string_view key) { return optional(get(r, key)); }

// Positions that are not whole numbers from 0 to kPositionMax: the list is
// numbered 0, 1, 2 ... in the order its positions give (stable).
void renumber_positions(Json& steps) {
  bool fine = true;
  for (const auto& s : steps) {
    const double p = s["position"].get<double>();
    // One position out of range or not whole renumbers the whole list: [0, 2.5, 1] is
    // stable-sorted to indices [0, 2, 1] and becomes positions 0, 2, 1.
    if (p < 0 || p > kPositionMax || p != std::floor(p)) fine = false;
  }
  std::vector<std::size_t> order(steps.size());
  for (std::size_t i = 0; i < order.size(); i++) order[i] = i;
  if (fine) {
    // Positions that are all fine keep their values as integers, gaps and repeats included.
    for (auto& s : steps) s["position"] = static_cast<long long>(s["position"].get<double>());
    return;
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return steps[a]["position"].get<double>() < steps[b]["position"].get<double>();
  });
  for (std::size_t k = 0; k < order.size(); k++) steps[order[k]]["position"] = static_cast<long long>(k);
}

Json repair_users(const Json& stored, const RepairDeps& deps) {
  std::vector<Json> users;
  std::set<std::string> ids, names;
  for (Json u : records(stored)) {
    // Clear-text passwords of older documents become hashes.
    if (u.contains("password")) {
      const Json& hash = get(u, "password_hash");
      const bool has_hash = hash.is_string() && !hash.get_ref<const std::string&>().empty();
      // A non-empty stored hash wins over the clear-text password; a password that is no text
      // leaves the record without a usable hash, so it is dropped below.
      if (!has_hash && u["password"].is_string())
        u["password_hash"] = deps.hash_password(u["password"].get<std::string>());
    }
    // Records nobody can sign in to are dropped.
    const auto usable = [&](const char* key) {
      const Json& v = get(u, key);
      return v.is_string() && !v.get_ref<const std::string&>().empty();
    };
    if (!usable("id") || !usable("username") || !usable("password_hash")) continue;
    const std::string username = u["username"].get<std::string>();
    // Names are compared exactly as stored, with no trimming or case folding, and only among
    // records that passed the usability check.
    if (!names.insert(username).second)
      throw std::runtime_error("the document holds two accounts named \"" + username +
                               "\"; the server keeps user names unique: rename or remove one in the file first");
    // The id is non-empty text here, so unique_id replaces it only when an earlier account holds
    // it.
    Json fields = {{"id", unique_id(u["id"], ids, deps)},
                   {"username", username},
                   {"password_hash", u["password_hash"]},
                   {"role", get(u, "role") == "admin" ? "admin" : "user"},
                   {"created_at", text(get(u, "created_at"))}};
    users.push_back(arrange(u, kUserKeys, std::move(fields)));
  }
  // Without an administrator, the account named "admin" is one again.
  if (std::none_of(users.begin(), users.end(), [](const Json& u) { return u["role"] == "admin"; }))
    for (auto& u : users)
      if (u["username"] == "admin") {
        // Only the first account named admin, in list order, is promoted.
        u["role"] = "admin";
        break;
      }
  return Json(users);
}

Json repair_clients(const Json& stored, const RepairDeps& deps) {
  Json out = Json::array();
  std::set<std::string> ids;
  for (const Json& c : records(stored)) {
    Json fields = {{"id", unique_id(get(c, "id"), ids, deps)},
                   {"name", text(get(c, "name"))},
                   {"doc", optional_field(c, "doc")},
                   {"email", optional_field(c, "email")},
                   {"created_at", text(get(c, "created_at"))}};
    out.push_back(arrange(c, kClientKeys, std::move(fields)));
  }
  return out;
}

Json repair_templates(const Json& stored, const RepairDeps& deps) {
  Json out = Json::array();
  // Step ids must be unique across all templates, not only within one.
  std::set<std::string> ids, step_ids;
  for (const Json& t : records(stored)) {
    const std::string id = unique_id(get(t, "id"), ids, deps);
    Json steps = Json::array();
    for (const Json& s : records(get(t, "steps"))) {
      // Each step takes its template's repaired id, whatever template_id it stored.
      Json fields = {{"id", unique_id(get(s, "id"), step_ids, deps)},
                     {"template_id", id},
                     {"title", text(get(s, "title"))},
                     {"description", optional_field(s, "description")},
                     {"weight", weight(get(s, "weight"))},
                     {"position", position(get(s, "position"))}};
      steps.push_back(arrange(s, kTemplateStepKeys, std::move(fields)));
    }
    // Runs after every step's position has been coerced to a finite number.
    renumber_positions(steps);
    Json fields = {{"id", id},
                   {"name", text(get(t, "name"))},
                   {"description", optional_field(t, "description")},
                   {"created_at", text(get(t, "created_at"))},
                   {"steps", std::move(steps)}};
    out.push_back(arrange(t, kTemplateKeys, std::move(fields)));
  }
  return out;
}

Json repair_projects(const Json& stored, const RepairDeps& deps) {
  Json out = Json::array();
  std::set<std::string> ids, step_ids;
  for (const Json& p : records(stored)) {
    const std::string id = unique_id(get(p, "id"), ids, deps);
    Json steps = Json::array();
    for (const Json& s : records(get(p, "steps"))) {
      const Json& status = get(s, "status");
      const bool known = status == "todo" || status == "doing" || status == "done";
      Json fields = {{"id", unique_id(get(s, "id"), step_ids, deps)},
                     {"project_id", id},
                     {"title", text(get(s, "title"))},
                     {"description", optional_field(s, "description")},
                     {"weight", weight(get(s, "weight"))},
                     {"status", known ? status : Json("todo")},
                     {"position", position(get(s, "position"))},
                     {"start_date", optional_field(s, "start_date")},
                     {"end_date", optional_field(s, "end_date")}};
      steps.push_back(arrange(s, kStepKeys, std::move(fields)));
    }
    renumber_positions(steps);
    Json fields = {{"id", id},
                   {"name", text(get(p, "name"))},
                   {"description", optional_field(p, "description")},
                   {"nota_fiscal", optional_field(p, "nota_fiscal")},
                   {"client_id", optional_field(p, "client_id")},
                   {"template_id", optional_field(p, "template_id")},
                   {"created_at", text(get(p, "created_at"))},
                   {"steps", std::move(steps)}};
    out.push_back(arrange(p, kProjectKeys, std::move(fields)));
  }
  return out;
}

}  // namespace

std::string js_number_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  std::string sign = value < 0 ? "-" : "";
  value = std::fabs(value);
  // Shortest round-trip digits and the decimal exponent: value = 0.digits × 10^n.
  char buf[64];
  // 123.45 prints in scientific form as 1.2345e+02, so digits is "12345"; n is 3 and k is 5 > n,
  // and the second branch gives "123.45".
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string sci(buf, res.ptr);
  const auto e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  // n places the decimal point, value = 0.d1d2... × 10^n, so it is one more than the scientific
  // exponent.
  const int n = std::stoi(sci.substr(e + 1)) + 1;
  const int k = static_cast<int>(digits.size());
  // 1e20 has n = 21 and prints all 21 digits; 1e21 has n = 22 and falls to the exponent form
  // "1e+21".
  if (k <= n && n <= 21) return sign + digits + std::string(n - k, '0');
  if (0 < n && n <= 21) return sign + digits.substr(0, n) + "." + digits.substr(n);
  // 0.000001 has n = -5 and prints as "0.000001"; 1e-7 has n = -6 and falls to the exponent form
  // "1e-7".
  if (-6 < n && n <= 0) return sign + "0." + std::string(-n, '0') + digits;
  const int exp = n - 1;
  std::string mantissa = digits.substr(0, 1);
  if (k > 1) mantissa += "." + digits.substr(1);
  return sign + mantissa + "e" + (exp >= 0 ? "+" : "-") + std::to_string(std::abs(exp));
}

Json repair_document(const Json& stored, const RepairDeps& deps) {
  // Anything but an object is refused; a missing list comes back as an empty array.
  if (!stored.is_object()) throw std::runtime_error("the file holds no stored document (a JSON object was expected)");
  Json doc = Json::object();
  // The four lists are repaired independently, so ids are unique within each list, not across
  // them.
  doc["users"] = repair_users(get(stored, "users"), deps);
  doc["clients"] = repair_clients(get(stored, "clients"), deps);
  doc["templates"] = repair_templates(get(stored, "templates"), deps);
  doc["projects"] = repair_projects(get(stored, "projects"), deps);
  return doc;
}

}  // namespace obrivo::server::transfer
