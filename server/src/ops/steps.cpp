// Adding, changing, removing and reordering the steps of a project.
#include <array>

#include "ops/args.hpp"
#include "ops/drafts.hpp"
#include "ops/groups.hpp"
#include "ops/records.hpp"
#include "ops/reorder.hpp"
#include "ops/serial_keys.hpp"
#include "ops/support.hpp"

namespace obrivo::server::ops {
namespace {

const Stmt kFindProject{"ops.steps.find_project", "select id from projects where id = $1"};
// Gives the next free position and the next stored order, each one past the project's largest; a
// project with no steps gets 0 and 0.
const Stmt kNextPlace{"ops.steps.next_place",
                      "select coalesce(max(position) + 1, 0), coalesce(max(ord) + 1, 0) from steps "
                      "where project_id = $1"};
const Stmt kFindStep{"ops.steps.find", "select " OPS_STEP_COLUMNS " from steps where id = $1"};
const Stmt kUpdateStep{"ops.steps.update",
                       "update steps set title = $2, description = $3, weight = $4, status = $5, "
                       "start_date = $6, end_date = $7 where id = $1"};
const Stmt kDeleteStep{"ops.steps.delete", "delete from steps where id = $1 returning project_id"};
// Read in ord order, the stored order that reorder_steps takes as its base.
const Stmt kStepsInOrder{"ops.steps.in_order",
                         "select id, position, ord from steps where project_id = $1 order by ord"};
// Writes every changed row in one statement from a JSON list; an id matching no step updates
// nothing.
const Stmt kWriteOrder{"ops.steps.write_order",
                       "update steps s set position = x.position, ord = x.ord "
                       "from json_to_recordset($1::json) as x(id text, position integer, ord integer) "
                       "where s.id = x.id"};

const char* const kInvalidStatus = "status precisa ser todo, doing ou done";

// Only these three texts pass: a number, null or any other text is refused.
bool is_status(const Json* v) {
  return v != nullptr && v->is_string() && (*v == "todo" || *v == "doing" || *v == "done");
}

std::string find_project(OpContext& ctx, const Json* id_arg) {
  const auto id = id_of(id_arg);
  // A missing or non-id argument gives the same 404 as an unknown project.
  if (!id || exec(ctx, kFindProject, *id).empty()) throw OpError(404, "Projeto não encontrado");
  return *id;
}

Json add_step(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const std::string project_id = find_project(ctx, arg(args, 0));
  const Json* draft = arg(args, 1);
  // The title is checked before the next-place query, so a refused draft never reaches it.
  if (draft_title(draft).empty()) throw OpError(400, "title is required");
  const auto place = exec(ctx, kNextPlace, project_id);
  // The step takes the next free position; its ord, the second column, goes separately to the
  // insert.
  const NewStep step = step_from_draft(draft, place[0][0].as<long long>(), true);
  insert_project_steps(ctx, project_id, {step}, place[0][1].as<long long>());
  notify(ctx, "project", project_id, "addStep");
  return project_step_json(project_id, step);
}

// A common user may send a status, and dates only when they are null.
bool only_status(const Json* patch) {
  // A date sent as null counts as unset, which is harmless because update_step ignores null dates.
  const auto date_set = [&](const char* key) {
    const Json* v = field(patch, key);
    return v != nullptr && !v->is_null();
  };
  return field(patch, "title") == nullptr && field(patch, "weight") == nullptr &&
         field(patch, "description") == nullptr && !date_set("start_date") && !date_set("end_date");
}

Json update_step(OpContext& ctx, const Json& args) {
  const Caller& caller = ctx.require_user();
  const Json* patch = arg(args, 1);
  // The role check runs before the step is looked up, so a common user patching a title gets 403
  // even for an unknown step.
  if (caller.role != "admin" && !only_status(patch))
    throw OpError(403, "Apenas admin pode alterar título, peso, descrição ou datas");
  const auto id = id_of(arg(args, 0));
  const auto found = id ? exec(ctx, kFindStep, *id) : pqxx::result{};
  if (found.empty()) throw OpError(404, "Passo não encontrado");
  Json step = step_record(found[0]);
  const Json* status = field(patch, "status");
  // Status is checked only after the step is found, so an unknown step with a bad status gives
  // 404.
  if (status != nullptr && !is_status(status)) throw OpError(400, kInvalidStatus);

  if (const Json* v = field(patch, "title")) {
    const std::string title = trim_text(v, "title");
    check_length(title, "title", kNameMax);
    step["title"] = title;
  }
  if (const Json* v = field(patch, "description")) {
    const auto description = trim_or_null(v, "description");
    check_length(description, "description", kTextMax);
    step["description"] = description ? Json(*description) : Json(nullptr);
  }
  if (const Json* v = field(patch, "weight")) step["weight"] = weight_of(v);
  if (status != nullptr) step["status"] = *status;
  for (const char* key : {"start_date", "end_date"}) {
    const auto date = stored_text(field(patch, key), key);
    if (!date) continue;  // absent or null: no change
    check_length(date, key, kDateMax);
    step[key] = *date;
  }

  // JSON null becomes an SQL null; any other value must be text.
  const auto optional = [](const Json& v) { return v.is_null() ? std::nullopt : std::optional(v.get<std::string>()); };
  // Every column is rewritten from the merged record, so fields absent from the patch keep their
  // stored values.
  exec(ctx, kUpdateStep, *id, step["title"].get<std::string>(), optional(step["description"]),
       step["weight"].get<int>(), step["status"].get<std::string>(), optional(step["start_date"]),
       optional(step["end_date"]));
  // The owning project comes from the stored row, not from the arguments.
  notify(ctx, "project", step["project_id"].get<std::string>(), "updateStep");
  return step;
}

Json remove_step(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const auto id = id_of(arg(args, 0));
  // returning project_id names the owner for the notice without a second query; no row back means
  // no such step.
  const auto removed = id ? exec(ctx, kDeleteStep, *id) : pqxx::result{};
  if (removed.empty()) throw OpError(404, "Passo não encontrado");
  notify(ctx, "project", removed[0][0].c_str(), "removeStep");
  return nullptr;
}

Json reorder_project_steps(OpContext& ctx, const Json& args) {
  // Any signed-in user may reorder a project's steps, while adding and removing them need an
  // admin.
  ctx.require_user();
  const std::string project_id = find_project(ctx, arg(args, 0));
  reorder_steps(ctx, kStepsInOrder, kWriteOrder, project_id, arg(args, 1));
  notify(ctx, "project", project_id, "reorderSteps");
  return nullptr;
}

// The last member gives the key that makes writers of one project's steps take turns: from the
// given id for add and reorder, from the step's project for update and remove.
const std::array kOperations{
    Operation{"addStep", true, add_step, project_named},
    Operation{"updateStep", true, update_step, project_of_step},
    Operation{"removeStep", true, remove_step, project_of_step},
    Operation{"reorderSteps", true, reorder_project_steps, project_named},
};

}  // namespace

std::span<const Operation> step_operations() { return kOperations; }

}  // namespace obrivo::server::ops
