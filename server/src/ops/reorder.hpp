// Storing a reordering of a project's or a template's steps.
#pragma once

#include "ops/operation.hpp"
#include "ops/support.hpp"

namespace obrivo::server::ops {

// Reads the list's steps in stored order with `read` ($1 = owner id; columns
// id, position, ord), reorders them by the ids, and writes with `write` ($1 = a
// JSON list of {id, position, ord}) the steps whose position or stored order
// changed. More ids than a list may hold are refused (400); ids that are no
// list (or absent) name no step.
void reorder_steps(OpContext& ctx, const Stmt& read, const Stmt& write, const std::string& owner_id, const Json* ids);

}  // namespace obrivo::server::ops
