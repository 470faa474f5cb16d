// Listing, opening, creating and removing templates and changing their steps.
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

// Shared by list and summary so both give the columns template_summary reads, the last being the
// template's step count.
#define TEMPLATE_SUMMARY_SELECT                        \
  "select t.id, t.name, t.description, t.created_at, " \
  "(select count(*) from template_steps s where s.template_id = t.id) from templates t "

// created_at compares byte by byte under the "C" collation, newest first; equal times fall back to
// ascending ord.
const Stmt kList{"ops.templates.list", TEMPLATE_SUMMARY_SELECT "order by t.created_at collate \"C\" desc, t.ord"};
const Stmt kSummary{"ops.templates.summary", TEMPLATE_SUMMARY_SELECT "where t.id = $1"};
// Steps come in position order, with ties broken by ord.
const Stmt kSteps{"ops.templates.steps", "select " OPS_TEMPLATE_STEP_COLUMNS
                                         " from template_steps where template_id = $1 order by position, ord"};
const Stmt kFind{"ops.templates.find", "select id from templates where id = $1"};
const Stmt kInsert{"ops.templates.insert",
                   "insert into templates (id, name, description, created_at) values ($1, $2, $3, $4)"};
const Stmt kDelete{"ops.templates.delete", "delete from templates where id = $1"};
// One past the template's largest position and ord, or 0 and 0 when it has no steps.
const Stmt kNextPlace{"ops.templates.next_place",
                      "select coalesce(max(position) + 1, 0), coalesce(max(ord) + 1, 0) from template_steps "
                      "where template_id = $1"};
const Stmt kFindStep{"ops.templates.find_step",
                     "select " OPS_TEMPLATE_STEP_COLUMNS " from template_steps where id = $1"};
const Stmt kUpdateStep{"ops.templates.update_step",
                       "update template_steps set title = $2, description = $3, weight = $4 where id = $1"};
const Stmt kDeleteStep{"ops.templates.delete_step", "delete from template_steps where id = $1 returning template_id"};
const Stmt kStepsInOrder{"ops.templates.steps_in_order",
                         "select id, position, ord from template_steps where template_id = $1 order by ord"};
// The same JSON-driven update as for project steps, applied to template_steps.
const Stmt kWriteOrder{"ops.templates.write_order",
                       "update template_steps s set position = x.position, ord = x.ord "
                       "from json_to_recordset($1::json) as x(id text, position integer, ord integer) "
                       "where s.id = x.id"};

std::string find_template(OpContext& ctx, const Json* id_arg) {
  const auto id = id_of(id_arg);
  // Missing, non-id and unknown ids all give the same 404.
  if (!id || exec(ctx, kFind, *id).empty()) throw OpError(404, "Template não encontrado");
  return *id;
}

Json list_templates(OpContext& ctx, const Json&) {
  ctx.require_user();
  Json list = Json::array();
  // An empty table gives an empty list, not an error.
  for (const auto& row : exec(ctx, kList)) list.push_back(template_summary(row));
  return list;
}

Json get_template(OpContext& ctx, const Json& args) {
  ctx.require_user();
  const auto id = id_of(arg(args, 0));
  // Without an id the query is skipped and the empty result leads to the 404 below.
  const auto found = id ? exec(ctx, kSummary, *id) : pqxx::result{};
  if (found.empty()) throw OpError(404, "Template não encontrado");
  Json t = template_summary(found[0]);
  Json steps = Json::array();
  // The steps query runs only after the summary found the template, reusing the id already
  // checked.
  for (const auto& row : exec(ctx, kSteps, *id)) steps.push_back(template_step_record(row));
  t["steps"] = std::move(steps);
  return t;
}

Json create_template(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const Json* input = arg(args, 0);
  const std::string name = trim_text(field(input, "name"), "name");
  // Emptiness is checked before length, so a blank name reports that the name is required.
  if (name.empty()) throw OpError(400, "name is required");
  const auto description = trim_or_null(field(input, "description"), "description");
  check_length(name, "name", kNameMax);
  check_length(description, "description", kTextMax);
  // All steps are built and checked before the template row is inserted, so a bad step throws
  // before this call writes anything.
  const auto steps = steps_from_drafts(list_of(field(input, "steps"), "steps"), false);
  const std::string id = new_id();
  // The creation time is ctx.now, so the stored row and the answer carry the same text.
  const std::string created_at = iso_time(ctx.now);
  exec(ctx, kInsert, id, name, description, created_at);
  insert_template_steps(ctx, id, steps, 0);
  notify(ctx, "template", id, "createTemplate");
  Json t = Json::object();
  t["id"] = id;
  t["name"] = name;
  t["description"] = description ? Json(*description) : Json(nullptr);
  t["created_at"] = created_at;
  // The answer is built from the values just written rather than read back.
  t["steps_count"] = steps.size();
  Json list = Json::array();
  for (const auto& s : steps) list.push_back(template_step_json(id, s));
  t["steps"] = std::move(list);
  return t;
}

Json remove_template(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const auto id = id_of(arg(args, 0));
  // An unknown or missing id is no error: the call returns null and sends no notice.
  if (id && exec(ctx, kDelete, *id).affected_rows() > 0) notify(ctx, "template", *id, "removeTemplate");
  return nullptr;
}

Json add_template_step(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const std::string template_id = find_template(ctx, arg(args, 0));
  const Json* draft = arg(args, 1);
  // Checked after the template is found, so an unknown template is reported before a missing
  // title.
  if (draft_title(draft).empty()) throw OpError(400, "title is required");
  const auto place = exec(ctx, kNextPlace, template_id);
  // Position is one past the largest in the template; ord, the second column, goes to the insert.
  const NewStep step = step_from_draft(draft, place[0][0].as<long long>(), false);
  insert_template_steps(ctx, template_id, {step}, place[0][1].as<long long>());
  notify(ctx, "template", template_id, "addTemplateStep");
  return template_step_json(template_id, step);
}

Json update_template_step(OpContext& ctx, const Json& args) {
  // Admin only. Template steps have no status or dates, so a patch can change only the title,
  // description and weight.
  ctx.require_admin();
  const auto id = id_of(arg(args, 0));
  const auto found = id ? exec(ctx, kFindStep, *id) : pqxx::result{};
  if (found.empty()) throw OpError(404, "Passo (template) não encontrado");
  Json step = template_step_record(found[0]);
  const Json* patch = arg(args, 1);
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
  // Absent keys leave the stored value; a description that trim_or_null turns into none is stored
  // as null.
  if (const Json* v = field(patch, "weight")) step["weight"] = weight_of(v);
  // A reference into step, read after the patch has been merged.
  const Json& description = step["description"];
  exec(ctx, kUpdateStep, *id, step["title"].get<std::string>(),
       description.is_null() ? std::nullopt : std::optional(description.get<std::string>()), step["weight"].get<int>());
  // The template comes from the stored step row, not from the arguments.
  notify(ctx, "template", step["template_id"].get<std::string>(), "updateTemplateStep");
  return step;
}

Json remove_template_step(OpContext& ctx, const Json& args) {
  ctx.require_admin();
  const auto id = id_of(arg(args, 0));
  const auto removed = id ? exec(ctx, kDeleteStep, *id) : pqxx::result{};
  // No row back from the delete means no such step.
  if (removed.empty()) throw OpError(404, "Passo (template) não encontrado");
  notify(ctx, "template", removed[0][0].c_str(), "removeTemplateStep");
  return nullptr;
}

Json reorder_template_steps(OpContext& ctx, const Json& args) {
  // Reordering a template's steps needs an admin, while a project's steps need only a signed-in
  // user.
  ctx.require_admin();
  const std::string template_id = find_template(ctx, arg(args, 0));
  reorder_steps(ctx, kStepsInOrder, kWriteOrder, template_id, arg(args, 1));
  notify(ctx, "template", template_id, "reorderTemplateSteps");
  return nullptr;
}

// List and get only read and name no key; createTemplate has none because its record does not
// exist yet.
const std::array kOperations{
    Operation{"listTemplates", false, list_templates},
    Operation{"getTemplate", false, get_template},
    Operation{"createTemplate", true, create_template},
    Operation{"removeTemplate", true, remove_template, template_named},
    Operation{"addTemplateStep", true, add_template_step, template_named},
    Operation{"updateTemplateStep", true, update_template_step, template_of_step},
    Operation{"removeTemplateStep", true, remove_template_step, template_of_step},
    Operation{"reorderTemplateSteps", true, reorder_template_steps, template_named},
};

}  // namespace

std::span<const Operation> template_operations() { return kOperations; }

}  // namespace obrivo::server::ops
