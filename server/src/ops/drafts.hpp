// New steps of projects and templates made from drafts, as the desktop makes
// them, and storing a batch of them in one statement.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ops/operation.hpp"

namespace obrivo::server::ops {

struct NewStep {
  std::string id;
  std::string title;
  std::optional<std::string> description;
  int weight = 1;
  long long position = 0;
  std::optional<std::string> start_date;  // project steps only
  std::optional<std::string> end_date;
};

// The title of a draft as trimText reads it ("" for a draft that is no object).
std::string draft_title(const Json* draft);

// A step from a draft whose title is not blank: fresh id, trimmed title,
// trimOrNull description, normalised weight; dates as given when `with_dates`.
NewStep step_from_draft(const Json* draft, long long position, bool with_dates);

// The steps made from a list of drafts: blank titles skipped, their index used up.
std::vector<NewStep> steps_from_drafts(const Json& drafts, bool with_dates);

// Stores the steps of a project (status "todo") or of a template, stored
// order as given, in one statement.
void insert_project_steps(OpContext& ctx, const std::string& project_id, const std::vector<NewStep>& steps,
                          long long first_ord);
void insert_template_steps(OpContext& ctx, const std::string& template_id, const std::vector<NewStep>& steps,
                           long long first_ord);

// The answers' records of such steps.
Json project_step_json(const std::string& project_id, const NewStep& s, const char* status = "todo");
Json template_step_json(const std::string& template_id, const NewStep& s);

}  // namespace obrivo::server::ops
