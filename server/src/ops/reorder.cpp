/*
 * Reorders the steps of one owner by a list of ids. `read` gives each stored step's id, position
 * and ord, and reorder_by_ids works out the new order and positions. `write` then gets, as one
 * JSON text, only the rows whose position or ord changed.
 */
#include "ops/reorder.hpp"

#include "ops/args.hpp"
#include "ops/values.hpp"

namespace obrivo::server::ops {

void reorder_steps(OpContext& ctx, const Stmt& read, const Stmt& write, const std::string& owner_id, const Json* ids) {
  // The size cap is checked before any row is read.
  if (ids != nullptr && ids->is_array() && ids->size() > kListMax)
    throw OpError(400, "stepIds pode ter no máximo " + std::to_string(kListMax) + " itens");
  const auto rows = exec(ctx, read, owner_id);
  std::vector<std::string> stored_ids;
  std::vector<long long> positions, ords;
  for (const auto& row : rows) {
    stored_ids.emplace_back(row[0].c_str());
    positions.push_back(row[1].as<long long>());
    ords.push_back(row[2].as<long long>());
  }
  const Reordering r = reorder_by_ids(stored_ids, ids != nullptr ? *ids : Json());
  Json changed = Json::array();
  for (std::size_t k = 0; k < r.order.size(); k++) {
    const std::size_t s = r.order[k];
    const long long ord = static_cast<long long>(k);
    if (r.position[s] != positions[s] || ord != ords[s])
      changed.push_back({{"id", stored_ids[s]}, {"position", r.position[s]}, {"ord", ord}});
  }
  if (!changed.empty()) exec(ctx, write, changed.dump());
}

}  // namespace obrivo::server::ops
