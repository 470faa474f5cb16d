// Listing, opening, creating and removing projects.
#include <array>

#include "ops/args.hpp"
#include "ops/drafts.hpp"
#include "ops/groups.hpp"
#include "ops/records.hpp"
#include "ops/serial_keys.hpp"
#include "ops/support.hpp"

namespace obrivo::server::ops {
namespace {

// The columns project_summary reads; `a` holds the four counts of the steps.
#define PROJECT_SUMMARY_SELECT                                                                            \
  "select p.id, p.name, p.description, p.nota_fiscal, p.client_id, c.name, p.template_id, p.created_at, " \
  "a.n, a.done, a.wt, a.wd from projects p left join clients c on c.id = p.client_id "                    \
  "cross join lateral (select count(*) as n, count(*) filter (where s.status = 'done') as done, "         \
  "coalesce(sum(s.weight), 0) as wt, coalesce(sum(s.weight) filter (where s.status = 'done'), 0) as wd "  \
  "from steps s where s.project_id = p.id) a "
// Newest first: descending time stamp text, equal ones in stored order.
#define NEWEST_FIRST " order by p.created_at collate \"C\" desc, p.ord"

// Lower-casing and substring search with the Unicode default rules, as the
// page's toLowerCase and includes.
const Stmt kListRunning{"ops.list_running_projects",
                        PROJECT_SUMMARY_SELECT "where not (a.n > 0 and a.n = a.done)" NEWEST_FIRST};
// A project is completed when it has at least one step and all of them are done, so a project with
// no steps stays in the running list. The query is lowered with the same ICU collation as the
// columns it searches, and an empty query matches every completed project; e.g. "acme" finds a
// project whose client is "Acme Ltda", while a missing client or nota fiscal searches as empty
// text.
const Stmt kListCompleted{
    "ops.list_completed_projects", PROJECT_SUMMARY_SELECT
    "cross join (select lower($1::text collate \"und-x-icu\") as q) search "
    "where a.n > 0 and a.n = a.done and (search.q = '' "
    "or strpos(lower(p.name collate \"und-x-icu\"), search.q) > 0 "
    "or strpos(lower(coalesce(c.name, '') collate \"und-x-icu\"), search.q) > 0 "
    "or strpos(lower(coalesce(p.nota_fiscal, '') collate \"und-x-icu\"), search.q) > 0)" NEWEST_FIRST};
// One project without its counts: getProject works them out from the steps it reads anyway.
const Stmt kProjectRow{"ops.project_row",
                       "select p.id, p.name, p.description, p.nota_fiscal, p.client_id, c.name, p.template_id, "
                       "p.created_at, 0, 0, 0, 0 from projects p left join clients c on c.id = p.client_id "
                       "where p.id = $1"};
// ord settles the order of steps that share a position.
const Stmt kProjectSteps{"ops.project_steps",
                         "select " OPS_STEP_COLUMNS " from steps where project_id = $1 order by position, ord"};
const Stmt kClientName{"ops.client_name", "select name from clients where id = $1"};
const Stmt kFindTemplate{"ops.find_template", "select id from templates where id = $1"};
// Read in the template's step order; the copies get their positions from this order.
const Stmt kTemplateStepsForCopy{
    "ops.template_steps_for_copy",
    "select title, description, weight from template_steps where template_id = $1 order by position, ord"};
const Stmt kInsertProject{"ops.insert_project",
                          "insert into projects (id, name, description, nota_fiscal, client_id, template_id, "
                          "created_at) values ($1, $2, $3, $4, $5, $6, $7)"};
const Stmt kDeleteProject{"ops.delete_project", "delete from projects where id = $1"};

Json summaries(const pqxx::result& rows) {
  Json list = Json::array();
  for (const auto& row : rows) list.push_back(project_summary(row));
  return list;
}

// Any signed-in user sees the running projects, newest first.
Json list_projects(OpContext& ctx, const Json&) {
  ctx.require_user();
  return summaries(exec(ctx, kListRunning));
}

// Admins only. The search is trimmed, so "  obra " searches for "obra", and an absent or null
// argument gives "", listing every completed project.
Json list_completed_projects(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const std::string query = trim_text(arg(args, 0), "search");
  return summaries(exec(ctx, kListCompleted, query));
}

Json get_project(OpContext& ctx, const Json& args) {
  ctx.require_user();
  const auto id = id_of(arg(args, 0));
  const auto found = id ? exec(ctx, kProjectRow, *id) : pqxx::result{};
  if (found.empty()) throw OpError(404, "Projeto não encontrado");
  Json project = project_summary(found[0]);
  Json steps = Json::array();
  long long done = 0, weight_total = 0, weight_done = 0;
  // *id is set here: the result is empty whenever id is not, and that case threw above.
  for (const auto& row : exec(ctx, kProjectSteps, *id)) {
    Json step = step_record(row);
    const long long weight = step["weight"].get<long long>();
    weight_total += weight;
    if (step["status"] == "done") {
      done++;
      weight_done += weight;
    }
    steps.push_back(std::move(step));
  }
  // Overwriting keys of an ordered_json keeps their first place, so the counts stay where
  // project_summary put them and steps comes last.
  project["steps_count"] = steps.size();
  project["steps_done_count"] = done;
  project["weight_total"] = weight_total;
  project["weight_done"] = weight_done;
  project["steps"] = std::move(steps);
  return project;
}

// A new project's fields from its input, checked as the desktop checks them.
struct NewProject {
  // Every NewProject gets a fresh id when it is made.
  std::string id = new_id();
  std::string name;
  std::optional<std::string> description, nota_fiscal, client_id, template_id;
  std::string created_at;
};

// client_id is stored as given, neither trimmed nor checked against the clients; template_id is
// left null for the caller to set.
NewProject project_from_input(OpContext& ctx, const Json* input, const std::string& name) {
  NewProject p;
  p.name = name;
  p.description = trim_or_null(field(input, "description"), "description");
  p.nota_fiscal = trim_or_null(field(input, "nota_fiscal"), "nota_fiscal");
  p.client_id = stored_text(field(input, "client_id"), "client_id");
  p.created_at = iso_time(ctx.now);
  check_length(p.name, "name", kNameMax);
  check_length(p.description, "description", kTextMax);
  check_length(p.nota_fiscal, "nota_fiscal", kShortTextMax);
  check_length(p.client_id, "client_id", kIdMax);
  return p;
}

// Stores the project and its steps and answers its ProjectWithSteps.
Json store_project(OpContext& ctx, const NewProject& p, const std::vector<NewStep>& steps, const char* op) {
  // The project row is written before its steps, with the steps' ord starting at 0.
  exec(ctx, kInsertProject, p.id, p.name, p.description, p.nota_fiscal, p.client_id, p.template_id, p.created_at);
  insert_project_steps(ctx, p.id, steps, 0);
  Json client_name = nullptr;
  // An empty client_id is stored but not looked up; it, like an id no client has, answers
  // client_name null.
  if (p.client_id && !p.client_id->empty()) {
    const auto c = exec(ctx, kClientName, *p.client_id);
    if (!c.empty()) client_name = c[0][0].c_str();
  }
  long long weight_total = 0;
  Json step_list = Json::array();
  for (const auto& s : steps) {
    weight_total += s.weight;
    step_list.push_back(project_step_json(p.id, s));
  }
  notify(ctx, "project", p.id, op);
  Json j = Json::object();
  j["id"] = p.id;
  j["name"] = p.name;
  j["description"] = p.description ? Json(*p.description) : Json(nullptr);
  j["nota_fiscal"] = p.nota_fiscal ? Json(*p.nota_fiscal) : Json(nullptr);
  j["client_id"] = p.client_id ? Json(*p.client_id) : Json(nullptr);
  j["client_name"] = std::move(client_name);
  j["template_id"] = p.template_id ? Json(*p.template_id) : Json(nullptr);
  j["created_at"] = p.created_at;
  j["steps_count"] = steps.size();
  j["steps_done_count"] = 0;
  j["weight_total"] = weight_total;
  j["weight_done"] = 0;
  j["steps"] = std::move(step_list);
  return j;
}

// The name is checked before the other fields, so a blank name is refused first; steps that are
// absent or null mean none, and steps that are not a list give 400.
Json create_project(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const Json* input = arg(args, 0);
  const std::string name = trim_text(field(input, "name"), "name");
  if (name.empty()) throw OpError(400, "name is required");
  const NewProject p = project_from_input(ctx, input, name);
  const auto steps = steps_from_drafts(list_of(field(input, "steps"), "steps"), true);
  return store_project(ctx, p, steps, "createProject");
}

// The template is checked first, so an unknown template answers 404 even when the name is blank.
Json instantiate_template(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const Json* input = arg(args, 0);
  const auto template_id = id_of(field(input, "template_id"));
  if (!template_id || exec(ctx, kFindTemplate, *template_id).empty()) throw OpError(404, "Template não encontrado");
  const std::string name = trim_text(field(input, "name"), "name");
  if (name.empty()) throw OpError(400, "name is required");
  NewProject p = project_from_input(ctx, input, name);
  p.template_id = *template_id;
  std::vector<NewStep> steps;
  long long k = 0;
  // Copies carry the template steps' title, description and stored weight, with fresh ids, no
  // dates and positions 0, 1, 2 in template order.
  for (const auto& row : exec(ctx, kTemplateStepsForCopy, *template_id)) {
    NewStep s;
    s.id = new_id();
    s.title = row[0].c_str();
    if (!row[1].is_null()) s.description = row[1].c_str();
    s.weight = row[2].as<int>();
    s.position = k++;
    steps.push_back(std::move(s));
  }
  return store_project(ctx, p, steps, "instantiateTemplate");
}

// Answers null whether or not a project was deleted; only a deletion is notified. Writers removing
// the same project queue on the key that project_named gives.
Json remove_project(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const auto id = id_of(arg(args, 0));
  if (id && exec(ctx, kDeleteProject, *id).affected_rows() > 0) notify(ctx, "project", *id, "removeProject");
  return nullptr;
}

const std::array kOperations{
    Operation{"listProjects", false, list_projects},
    Operation{"listCompletedProjects", false, list_completed_projects},
    Operation{"getProject", false, get_project},
    Operation{"createProject", true, create_project},
    Operation{"instantiateTemplate", true, instantiate_template},
    Operation{"removeProject", true, remove_project, project_named},
};

}  // namespace

std::span<const Operation> project_operations() { return kOperations; }

}  // namespace obrivo::server::ops
