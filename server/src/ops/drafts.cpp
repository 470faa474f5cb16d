/*
 * Turns the drafts of new steps into NewStep values and stores a list of them in one insert,
 * sending the list as a JSON text that json_to_recordset expands into rows. steps_from_drafts
 * keeps the drafts that have titles and makes each step with step_from_draft. The insert and
 * answer builders then take the same NewStep values, so what is answered matches what was written.
 * Position is the draft's index in its list, while batch numbers ord from first_ord over the steps
 * kept.
 */
#include "ops/drafts.hpp"

#include "ops/args.hpp"
#include "ops/support.hpp"

namespace obrivo::server::ops {

std::string draft_title(const Json* draft) { return trim_text(field(draft, "title"), "title"); }

// Lengths are checked only after every field is read, so a too long title is reported before a too
// long description; without with_dates both dates stay null.
NewStep step_from_draft(const Json* draft, long long position, bool with_dates) {
  NewStep s;
  s.id = new_id();
  s.title = draft_title(draft);
  s.description = trim_or_null(field(draft, "description"), "description");
  s.weight = weight_of(field(draft, "weight"));
  s.position = position;
  if (with_dates) {
    s.start_date = stored_text(field(draft, "start_date"), "start_date");
    s.end_date = stored_text(field(draft, "end_date"), "end_date");
  }
  check_length(s.title, "title", kNameMax);
  check_length(s.description, "description", kTextMax);
  check_length(s.start_date, "start_date", kDateMax);
  check_length(s.end_date, "end_date", kDateMax);
  return s;
}

// Example: drafts [{"title":"A"}, {"title":" "}, {"title":"B"}] give A at position 0 and B at
// position 2; the blank draft is skipped but still counted, as is a draft that is no object.
std::vector<NewStep> steps_from_drafts(const Json& drafts, bool with_dates) {
  std::vector<NewStep> steps;
  long long i = 0;
  for (const auto& draft : drafts) {
    if (!draft_title(&draft).empty()) steps.push_back(step_from_draft(&draft, i, with_dates));
    i++;
  }
  return steps;
}

namespace {

// Unlike position, ord runs on without gaps over the kept steps: with first_ord 0 the steps A and
// B above get ord 0 and 1. Date keys are left out without with_dates.
Json batch(const std::vector<NewStep>& steps, long long first_ord, bool with_dates) {
  Json rows = Json::array();
  long long ord = first_ord;
  for (const auto& s : steps) {
    Json r = {{"id", s.id},
              {"title", s.title},
              {"description", s.description ? Json(*s.description) : Json(nullptr)},
              {"weight", s.weight},
              {"position", s.position},
              {"ord", ord++}};
    if (with_dates) {
      r["start_date"] = s.start_date ? Json(*s.start_date) : Json(nullptr);
      r["end_date"] = s.end_date ? Json(*s.end_date) : Json(nullptr);
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace

void insert_project_steps(OpContext& ctx, const std::string& project_id, const std::vector<NewStep>& steps,
                          long long first_ord) {
  if (steps.empty()) return;
  static const Stmt kInsert{
      "ops.insert_project_steps",
      "insert into steps (id, project_id, title, description, weight, status, position, start_date, end_date, ord) "
      "select x.id, $1, x.title, x.description, x.weight, 'todo', x.position, x.start_date, x.end_date, x.ord "
      "from json_to_recordset($2::json) as x(id text, title text, description text, weight integer, "
      "position integer, start_date text, end_date text, ord integer)"};
  // Dates are always included here; a step made without dates sends them as null.
  exec(ctx, kInsert, project_id, batch(steps, first_ord, true).dump());
}

void insert_template_steps(OpContext& ctx, const std::string& template_id, const std::vector<NewStep>& steps,
                           long long first_ord) {
  if (steps.empty()) return;
  static const Stmt kInsert{
      "ops.insert_template_steps",
      "insert into template_steps (id, template_id, title, description, weight, position, ord) "
      "select x.id, $1, x.title, x.description, x.weight, x.position, x.ord "
      "from json_to_recordset($2::json) as x(id text, title text, description text, weight integer, "
      "position integer, ord integer)"};
  exec(ctx, kInsert, template_id, batch(steps, first_ord, false).dump());
}

Json project_step_json(const std::string& project_id, const NewStep& s, const char* status) {
  Json j = Json::object();
  j["id"] = s.id;
  j["project_id"] = project_id;
  j["title"] = s.title;
  j["description"] = s.description ? Json(*s.description) : Json(nullptr);
  j["weight"] = s.weight;
  j["status"] = status;
  j["position"] = s.position;
  j["start_date"] = s.start_date ? Json(*s.start_date) : Json(nullptr);
  j["end_date"] = s.end_date ? Json(*s.end_date) : Json(nullptr);
  return j;
}

Json template_step_json(const std::string& template_id, const NewStep& s) {
  Json j = Json::object();
  j["id"] = s.id;
  j["template_id"] = template_id;
  j["title"] = s.title;
  j["description"] = s.description ? Json(*s.description) : Json(nullptr);
  j["weight"] = s.weight;
  j["position"] = s.position;
  return j;
}

}  // namespace obrivo::server::ops
