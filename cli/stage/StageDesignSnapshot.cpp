// The design-time state of a stage as the simulate command prints it: the Controls page, the open
// definition dialog and the open About box.

#include <cli/stage/AutomationCalls.h>
#include <cli/stage/Stage.h>
#include <fitwell/host/Conversions.h>

namespace fitwell::cli {

namespace {

using Json = nlohmann::ordered_json;

// Prints one recorded call to the upgrade component. Its keys depend on the kind of call: a put
// can carry "value", a method "args", and a get carries neither.
Json UpgradeCallJson(const about::UpgradeCall& call) {
  using dispatch::InvokeKind;
  // A call without a dispid prints null for it. A kind that is neither put nor get falls through
  // to "call".
  Json json{{"dispid", call.dispid ? Json(*call.dispid) : Json()},
            {"kind", call.kind == InvokeKind::PropertyPut   ? "put"
                     : call.kind == InvokeKind::PropertyGet ? "get"
                                                            : "call"}};
  // Only the last argument of a put is printed, as the value being assigned; any before it are
  // dropped.
  if (call.kind == InvokeKind::PropertyPut && !call.arguments.empty()) {
    json["value"] = VariantJson(call.arguments.back());
  } else if (call.kind == InvokeKind::Method && !call.arguments.empty()) {
    // A method called without arguments gets no "args" key, rather than an empty array.
    Json args = Json::array();
    for (const auto& argument : call.arguments) args.push_back(VariantJson(argument));
    json["args"] = std::move(args);
  }
  return json;
}

}  // namespace

// Prints null while there is no page, which keeps a missing page distinct from a page with an
// empty list.
Json Stage::PageJson() const {
  if (!page_) return Json();
  // The edited control is matched by address against the stage's instances, and stays null when
  // none of them owns it.
  Json edited;
  for (const auto& instance : instances_) {
    if (instance->control.get() == page_->EditedControl()) edited = instance->name;
  }
  Json lines = Json::array();
  const auto& selected = page_->lstControls.selected();
  for (const auto& line : page_->lstControls.lines()) {
    // Sub-items are read by position: 0 top, 1 left, 2 height, 3 width. A line with fewer prints
    // null for the rest, so one with two has null height and width.
    const auto sub_item = [&](std::size_t i) {
      return i < line.sub_items.size() ? Json(line.sub_items[i]) : Json();
    };
    lines.push_back({{"key", line.key},
                     {"text", line.text},
                     {"top", sub_item(0)},
                     {"left", sub_item(1)},
                     {"height", sub_item(2)},
                     {"width", sub_item(3)},
                     {"checked", line.checked},
                     {"selected", selected == line.key}});
  }
  return Json{{"changed", page_->Changed()}, {"editedControl", edited}, {"lines", lines}};
}

// Null while no definition dialog is open. Each group is keyed by the widgets' own names, so two
// widgets of one group sharing a name would leave only the later one.
Json Stage::DialogJson() const {
  const design::FrmDefineResize* dialog = OpenDialog();
  if (dialog == nullptr) return Json();
  // Started as an object so that a group without widgets prints {} and not null.
  Json lists = Json::object();
  for (const auto* list : dialog->lists()) {
    Json items = Json::array();
    for (const auto& item : list->items()) {
      items.push_back({{"key", item.key},
                       {"text", item.text},
                       {"picture", item.picture.empty() ? Json() : Json(item.picture)}});
    }
    // Selected() gives a pointer, null when no item is selected, and the key is then null too.
    lists[list->name] = {{"items", items},
                         {"selected", list->Selected() ? Json(list->Selected()->key) : Json()},
                         {"enabled", list->enabled},
                         {"visible", list->visible}};
  }
  Json labels = Json::object();
  for (const auto* label : dialog->labels()) {
    labels[label->name] = {{"visible", label->visible}, {"enabled", label->enabled}};
  }
  Json boxes = Json::object();
  for (const auto* box : dialog->boxes()) {
    boxes[box->name] = {{"text", box->text()}, {"enabled", box->enabled}};
  }
  Json checks = Json::object();
  for (const auto* check : dialog->checks()) {
    checks[check->name] = {{"value", check->value()}, {"enabled", check->enabled}};
  }
  return Json{{"caption", dialog->window.caption},
              {"controlName", dialog->lblControlName.caption},
              {"lists", lists},
              {"labels", labels},
              {"boxes", boxes},
              {"checks", checks},
              {"focus", dialog->window.focus}};
}

Json Stage::AboutJson() const {
  about::FrmAbout* box = OpenAbout();
  if (box == nullptr) return Json();
  Json calls = Json::array();
  // Calls can be listed only from a component that records them; with another kind, or none, the
  // cast gives null and the array stays empty.
  if (const auto* component =
          dynamic_cast<const about::RecordingUpdexa*>(box->upgrade_component())) {
    for (const auto& call : component->calls()) calls.push_back(UpgradeCallJson(call));
  }
  return Json{
      {"version", box->lblVersion.caption}, {"opened", desktop_.opened()}, {"upgradeCalls", calls}};
}

}  // namespace fitwell::cli
