// The repair of stored documents against the table the desktop's tests share
// (service/repairCases.json).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "transfer/repair.hpp"

namespace obrivo::server::transfer {
namespace {

// The table sits in the desktop's service folder, two levels above this file's.
std::vector<Json> load_cases() {
  const std::string here = __FILE__;
  const std::string root = here.substr(0, here.rfind("/server/tests/"));
  std::ifstream in(root + "/service/repairCases.json");
  std::stringstream text;
  text << in.rdbuf();
  const Json table = Json::parse(text.str());
  return {table["cases"].begin(), table["cases"].end()};
}

// Fresh ids read "<new>", as the table writes them.
Json with_fresh_ids_marked(const Json& v) {
  static const std::regex fresh("new-[0-9]+");
  if (v.is_string() && std::regex_match(v.get<std::string>(), fresh)) return "<new>";
  if (!v.is_structured()) return v;
  Json out = v;
  for (auto& [key, value] : out.items()) value = with_fresh_ids_marked(value);
  return out;
}

class RepairCase : public testing::TestWithParam<Json> {};

TEST_P(RepairCase, GivesTheRepairedDocument) {
  const Json& c = GetParam();
  int fresh = 0;
  const RepairDeps deps{[&] { return "new-" + std::to_string(++fresh); },
                        [](const std::string& password) { return "hashed:" + password; }};
  if (c.contains("error")) {
    try {
      repair_document(c["stored"], deps);
      ADD_FAILURE() << "no refusal";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c["error"].get<std::string>()), std::string::npos) << e.what();
    }
    return;
  }
  const Json repaired = repair_document(c["stored"], deps);
  // Same records, same field order within each record, lists in the table's order.
  const Json& expected = c["repaired"];
  for (const char* list : {"users", "clients", "templates", "projects"})
    EXPECT_EQ(with_fresh_ids_marked(repaired[list]).dump(), expected[list].dump()) << list;
  // Repairing again changes nothing: what the server exports imports the same.
  if (fresh == 0) EXPECT_EQ(repair_document(repaired, deps).dump(), repaired.dump());
}

INSTANTIATE_TEST_SUITE_P(Table, RepairCase, testing::ValuesIn(load_cases()),
                         [](const testing::TestParamInfo<Json>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace obrivo::server::transfer
