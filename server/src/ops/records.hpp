// The records the operations answer with, built from rows, with the fields in
// the order the desktop's data service writes them.
#pragma once

#include <pqxx/pqxx>

#include "ops/operation.hpp"

namespace obrivo::server::ops {

// Column lists the builders below read, in this order.
#define OPS_STEP_COLUMNS "id, project_id, title, description, weight, status, position, start_date, end_date"
#define OPS_TEMPLATE_STEP_COLUMNS "id, template_id, title, description, weight, position"
#define OPS_CLIENT_COLUMNS "id, name, doc, email, created_at"
#define OPS_USER_COLUMNS "id, username, role, created_at"

// A text column, or null.
Json text_or_null(const pqxx::field& f);

Json step_record(const pqxx::row& row);           // OPS_STEP_COLUMNS
Json template_step_record(const pqxx::row& row);  // OPS_TEMPLATE_STEP_COLUMNS
Json client_record(const pqxx::row& row);         // OPS_CLIENT_COLUMNS
Json public_user(const pqxx::row& row);           // OPS_USER_COLUMNS

// Summaries: a project's (ProjectSummary) from the columns of the summary
// query in projects.cpp, a template's (TemplateSummary) from id, name,
// description, created_at, steps_count.
Json project_summary(const pqxx::row& row);
Json template_summary(const pqxx::row& row);

}  // namespace obrivo::server::ops
