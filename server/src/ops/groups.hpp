// The operations of each group, gathered by registry.cpp.
#pragma once

#include <span>

#include "ops/operation.hpp"

namespace obrivo::server::ops {

std::span<const Operation> project_operations();
std::span<const Operation> step_operations();
std::span<const Operation> template_operations();
std::span<const Operation> client_operations();
std::span<const Operation> user_operations();
std::span<const Operation> me_operations();

}  // namespace obrivo::server::ops
