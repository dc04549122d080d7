// The state of a stage as the simulate command prints it after every step.

#include <cli/formfile/JsonNumbers.h>
#include <cli/stage/Stage.h>
#include <fitwell/control/ControlKey.h>
#include <fitwell/control/FitwellInternals.h>
#include <fitwell/control/RuleFields.h>
#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/sizelimit/Globals.h>

#include <array>
#include <string>
#include <utility>
#include <variant>

namespace fitwell::cli {

namespace {

using Json = nlohmann::ordered_json;

// Every value other than kFalse counts as true, so -1 and 1 both print as true.
bool IsTrue(Boolean value) {
  return value != kFalse;
}

// Reads the member as an in-memory control and otherwise as an in-memory form; it must be one of
// the two, since the form is used without a further check. Name and index appear only when the
// member has them.
Json MemberJson(const Member& member) {
  Json json;
  json["type"] = member.TypeName();
  const auto* control = dynamic_cast<const memory::InMemoryControl*>(&member);
  const auto* form = dynamic_cast<const memory::InMemoryForm*>(&member);
  const memory::Geometry& geometry = control != nullptr ? control->geometry() : form->geometry();
  const auto& name = control != nullptr ? control->name() : form->name();
  if (name) json["name"] = *name;
  if (control != nullptr && control->index()) json["index"] = *control->index();
  // The table points at the optionals and fixes the key order. An absent length leaves its key
  // out, unlike the form's own width and height in Snapshot, which print null.
  const std::pair<const char*, const std::optional<float>*> lengths[] = {
      {"left", &geometry.left},
      {"top", &geometry.top},
      {"width", &geometry.width},
      {"height", &geometry.height}};
  for (const auto& [key, length] : lengths) {
    if (*length) json[key] = LengthJson(**length);
  }
  return json;
}

// The per-axis fields in the order simulate has always printed them, which its
// outputs keep.
constexpr std::pair<RuleValue, std::array<Edge, 4>> kPrintedAxisFields[] = {
    {RuleValue::Action, {Edge::Left, Edge::Top, Edge::Width, Edge::Height}},
    {RuleValue::Minimum, {Edge::Width, Edge::Height, Edge::Top, Edge::Left}},
    {RuleValue::UseCurrent, {Edge::Height, Edge::Width, Edge::Top, Edge::Left}},
    {RuleValue::PercentageAmount, {Edge::Top, Edge::Left, Edge::Height, Edge::Width}},
};

// The case numbers follow the order of the alternatives in BagValue: Boolean, 32-bit integer,
// float, then string. Reordering the variant without changing this switch would make std::get
// throw. Only floats go through LengthJson.
Json StoredJson(const BagValue& value) {
  switch (value.index()) {
    case 0:
      return IsTrue(std::get<Boolean>(value));
    case 1:
      return std::get<std::int32_t>(value);
    case 2:
      return LengthJson(std::get<float>(value));
    default:
      return std::get<std::string>(value);
  }
}

// Prints one resize rule. The JSON type keeps keys in the order they are first assigned, so moving
// a statement here changes the printed output even though the values stay the same.
Json RuleJson(const ResizeObject& rule) {
  Json target;
  // The target is null for a rule without a control. Reading the key can fail, and since the
  // assignment is the last thing in the step, a failed read leaves null there too.
  if (const auto& control = rule.TargetControl(kInternal)) {
    SkipStepOnFailure([&] { target = ControlKey(*control); });
  }
  Json json{{"ObjectName", rule.ObjectName()},
            {"TargetControl", target},
            {"Active", IsTrue(rule.Active())}};
  // Four values for four edges give sixteen keys. The first row looks up the Action field for
  // Left, Top, Width and Height in turn; the printed key is the name held in the field's own
  // description, so the table needs only the order.
  for (const auto& [value, edges] : kPrintedAxisFields) {
    for (const Edge edge : edges) {
      const RuleField& field = RuleFieldOf(value, edge);
      json[std::string(field.name)] = StoredJson(StoredValue(rule, field));
    }
  }
  // The hold values and action descriptions are not in the table above, so each is read by its own
  // accessor and follows the sixteen.
  json["WidthHoldUntil"] = rule.WidthHoldUntil(kInternal);
  json["HeightHoldUntil"] = rule.HeightHoldUntil(kInternal);
  json["TopHoldUntil"] = rule.TopHoldUntil(kInternal);
  json["LeftHoldUntil"] = rule.LeftHoldUntil(kInternal);
  json["LeftPositionActionDesc"] = rule.LeftPositionActionDesc();
  json["TopPositionActionDesc"] = rule.TopPositionActionDesc();
  json["WidthResizeActionDesc"] = rule.WidthResizeActionDesc();
  json["HeightResizeActionDesc"] = rule.HeightResizeActionDesc();
  return json;
}

// The change values are read from the record and not worked out here from the current and last
// known ones, so the output shows what the engine holds. Numbers are printed as returned, without
// LengthJson.
Json TrackingJson(const ObjectSizePosTracking& record) {
  return Json{{"ObjectName", record.ObjectName()},
              {"LastKnownWidth", record.LastKnownWidth()},
              {"LastKnownHeight", record.LastKnownHeight()},
              {"LastKnownTop", record.LastKnownTop()},
              {"LastKnownLeft", record.LastKnownLeft()},
              {"CurrentLeft", record.CurrentLeft()},
              {"CurrentTop", record.CurrentTop()},
              {"CurrentWidth", record.CurrentWidth()},
              {"CurrentHeight", record.CurrentHeight()},
              {"HeightChange", record.HeightChange()},
              {"WidthChange", record.WidthChange()},
              {"TopChange", record.TopChange()},
              {"LeftChange", record.LeftChange()}};
}

// Gathers a control's settings, its rules and its engine's tracking records. Rules and records
// keep the order of their collections.
Json ControlJson(Fitwell& control) {
  Json host_form;
  // Three outcomes are kept apart: null for a control without a host form, an empty string when
  // the form is there but its name cannot be read, and otherwise the name. The empty string is set
  // first so that a failed read leaves it standing.
  if (const Form* form = FitwellInternals::HostForm(control)) {
    host_form = "";
    SkipStepOnFailure([&] { host_form = form->ReadName(); });
  }
  Json rules = Json::array();
  for (const auto& rule : *control.ResizeObjects()) rules.push_back(RuleJson(*rule));
  Json tracking = Json::array();
  for (const auto& record : *FitwellInternals::Engine(control).ControlSizePositions()) {
    tracking.push_back(TrackingJson(*record));
  }
  return Json{{"Enabled", IsTrue(control.Enabled())},
              {"EnforceFormSize", IsTrue(control.EnforceFormSize())},
              {"UseCurrentFormSizeAsMin", IsTrue(control.UseCurrentFormSizeAsMin())},
              {"UseScreenSizeAsMax", IsTrue(control.UseScreenSizeAsMax())},
              {"MinFormSizeX", control.MinFormSizeX()},
              {"MinFormSizeY", control.MinFormSizeY()},
              {"MaxFormSizeX", control.MaxFormSizeX()},
              {"MaxFormSizeY", control.MaxFormSizeY()},
              {"RulesSynchronised", IsTrue(control.RulesSynchronised())},
              {"HostForm", host_form},
              {"rules", rules},
              {"tracking", tracking}};
}

// The table is a set of parallel arrays in which one index describes one hooked window.
// HookedWindows sets the count, so the other five must be at least as long. Without a table the
// result is an empty array, the same as for a table with no windows.
Json WindowTableJson() {
  Json entries = Json::array();
  const Globals::WindowTable* table = Globals::CurrentWindowTable();
  if (table == nullptr) return entries;
  for (std::size_t i = 0; i < table->HookedWindows.size(); ++i) {
    entries.push_back({{"HookedWindows", table->HookedWindows[i]},
                       {"PreviousWindowProcs", table->PreviousWindowProcs[i]},
                       {"MinTrackWidths", table->MinTrackWidths[i]},
                       {"MinTrackHeights", table->MinTrackHeights[i]},
                       {"MaxTrackWidths", table->MaxTrackWidths[i]},
                       {"MaxTrackHeights", table->MaxTrackHeights[i]}});
  }
  return entries;
}

}  // namespace

// Gives the number of property-changed notices counted by each instance's container, keyed by
// instance name. Snapshot does not include these counts; a caller asks for them separately.
Json Stage::Notifications() const {
  Json counts = Json::object();
  for (const auto& instance : instances_) {
    counts[instance->name] = instance->container->property_changed_count();
  }
  return counts;
}

// Builds the whole state afresh from the live objects and keeps nothing between calls. The page,
// dialog and about keys are present even when nothing is open; their value is then null.
Json Stage::Snapshot() const {
  const memory::Geometry& size = host_form_->geometry();
  Json form{{"name", host_form_->name().value_or("")},
            {"width", size.width ? LengthJson(*size.width) : Json()},
            {"height", size.height ? LengthJson(*size.height) : Json()},
            {"windowState", host_form_->window_state()},
            {"hWnd", host_form_->hwnd()},
            {"windowProc", windows_->InstalledProcedure(host_form_->hwnd())}};
  Json members = Json::array();
  // Members that are forms are skipped here; the host form is described under "form" instead.
  for (const auto& member : *members_) {
    if (member->AsForm() == nullptr) members.push_back(MemberJson(*member));
  }
  Json controls = Json::object();
  for (const auto& instance : instances_)
    controls[instance->name] = ControlJson(*instance->control);
  return Json{{"form", form},         {"members", members},
              {"controls", controls}, {"windowTable", WindowTableJson()},
              {"page", PageJson()},   {"dialog", DialogJson()},
              {"about", AboutJson()}};
}

}  // namespace fitwell::cli
