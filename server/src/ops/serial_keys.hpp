// Which record a step-changing operation changes the steps of, so that the
// writers of one project's (or template's) steps take turns: two reorders of
// one project both rewrite every step of it, and would otherwise keep failing
// on each other's rows.
#pragma once

#include <pqxx/pqxx>
#include <string>

#include "ops/operation.hpp"

namespace obrivo::server::ops {

// "project:<id>" from the first argument, a project's id.
std::string project_named(pqxx::connection& conn, const Json& args);
// "project:<id>" of the step the first argument names; empty when none has that id.
std::string project_of_step(pqxx::connection& conn, const Json& args);
// "template:<id>" from the first argument, a template's id.
std::string template_named(pqxx::connection& conn, const Json& args);
// "template:<id>" of the template step the first argument names; empty when none has that id.
std::string template_of_step(pqxx::connection& conn, const Json& args);

}  // namespace obrivo::server::ops
