// Reading a scenario file: a form file with the run mode, the maker's web host and the steps to
// play, each step's op resolved once from the one table of ops and the arguments each takes.

#include <cli/formfile/FormFileIo.h>

#include <cli/files/RegularFile.h>
#include <cli/formfile/FormReader.h>
#include <cli/formfile/FormSchema.h>
#include <cli/formfile/JsonDocument.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fitwell::cli {

namespace {

using namespace formfile;

constexpr std::string_view kRuleExpected =
    "a rule key (a string) or a 1-based position (an integer)";

// Gives the edit's own field for a geometry key and null for every other key, name and index
// included. ReadDrop uses the one result twice: to refuse a key that cannot be dropped, and to see
// whether set gave that key a value.
std::optional<float>* GeometryOf(MemberEdit& edit, std::string_view key) {
  if (key == "left") return &edit.left;
  if (key == "top") return &edit.top;
  if (key == "width") return &edit.width;
  if (key == "height") return &edit.height;
  return nullptr;
}

// A key that set leaves out has to stay an empty optional rather than become 0, because ReadDrop
// takes a field with a value to mean that set gave it.
MemberEdit ReadMemberEdit(const Node& node, const Place& place) {
  const Fields fields(node, place, {"name", "index", "left", "top", "width", "height"}, " of set");
  return {.name = fields.Optional("name", kString),
          .index = fields.Optional("index", kInt32),
          .left = fields.Optional("left", kLength),
          .top = fields.Optional("top", kLength),
          .width = fields.Optional("width", kLength),
          .height = fields.Optional("height", kLength)};
}

// Read after set, so that a key both set and dropped is caught.
void ReadDrop(const Node& node, const Place& place, Step& step) {
  const auto& items = Items(node, place);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Place item_place = place.Index(i);
    const std::string key = Read(items[i], item_place, kString);
    const auto* geometry = GeometryOf(step.set, key);
    if (!geometry) item_place.Expected("one of left, top, width, height", items[i]);
    // This asks whether the optional holds a value, not whether the value is zero, so a left of 0
    // in set also conflicts with dropping left.
    if (*geometry) item_place.Fail(key + " is also in set");
    // A plain search is enough: only four keys get this far and a repeat is refused, so drop never
    // holds more than four entries.
    if (std::find(step.drop.begin(), step.drop.end(), key) != step.drop.end()) {
      item_place.Fail(key + " appears twice");
    }
    step.drop.push_back(key);
  }
}

// A step argument: its key, whether it may be left out, what a message expects of it, and how it
// is read into the step.
struct Arg {
  std::string_view key;
  // When an optional argument is absent its read is not called, and the step keeps that field's
  // default.
  bool optional;
  // ReadStep uses this text only for an argument that is missing; a value of the wrong type is
  // reported by read itself, so the two wordings should agree.
  std::string_view expected;
  // A plain function pointer, so a reader can capture nothing and has only the node, its place and
  // the step to work with. That is also why ReadDrop can stand in the table directly.
  void (*read)(const Node&, const Place&, Step&);
};

// Only the type is checked here. Whether the name belongs to a Fitwell member is left to
// CheckControls, once every step has been read.
const Arg kControlArg{
    "control", true, kString.expected,
    [](const Node& n, const Place& p, Step& s) { s.control = Read(n, p, kString); }};
const Arg kWidthArg{"width", false, kLength.expected,
                    [](const Node& n, const Place& p, Step& s) { s.width = Read(n, p, kLength); }};
const Arg kHeightArg{"height", false, kLength.expected, [](const Node& n, const Place& p, Step& s) {
                       s.height = Read(n, p, kLength);
                     }};
const Arg kPropertyArg{
    "property", false, kString.expected,
    [](const Node& n, const Place& p, Step& s) { s.property = Read(n, p, kString); }};
const Arg kValueArg{"value", false, kBagValueExpected,
                    [](const Node& n, const Place& p, Step& s) { s.value = ReadBagValue(n, p); }};
// Has the same key and fills the same step field as kValueArg, but takes only a boolean. An op
// must list one of the two, never both, or the key would be read twice.
const Arg kCancelArg{"value", false, kBoolean.expected, [](const Node& n, const Place& p, Step& s) {
                       s.value = ToBoolean(Read(n, p, kBoolean));
                     }};
// The JSON type decides the meaning: "3" in quotes is a rule key, while a bare 3 is a position.
const Arg kRuleArg{"rule", false, kRuleExpected, [](const Node& n, const Place& p, Step& s) {
                     if (n.kind == Node::Kind::String) {
                       s.rule = n.text;
                     } else if (n.kind == Node::Kind::Integer) {
                       // Read through kInt32 rather than taken from n.integer, which is 64 bits
                       // wide and is filled only for an integer that was read exactly.
                       s.rule = Read(n, p, kInt32);
                     } else {
                       p.Expected(kRuleExpected, n);
                     }
                   }};
const Arg kNameArg{"name", false, kString.expected,
                   [](const Node& n, const Place& p, Step& s) { s.name = Read(n, p, kString); }};
const Arg kIndexArg{"index", true, kInt32.expected,
                    [](const Node& n, const Place& p, Step& s) { s.index = Read(n, p, kInt32); }};
const Arg kSetArg{"set", false, "an object",
                  [](const Node& n, const Place& p, Step& s) { s.set = ReadMemberEdit(n, p); }};
const Arg kDropArg{"drop", true, "an array", ReadDrop};
const Arg kMemberArg{"member", false, "an object",
                     [](const Node& n, const Place& p, Step& s) { s.member = ReadMember(n, p); }};
const Arg kAtArg{"at", true, kInt32.expected,
                 [](const Node& n, const Place& p, Step& s) { s.at = Read(n, p, kInt32); }};
const Arg kRemoveMissingArg{
    "removeMissing", false, kBoolean.expected,
    [](const Node& n, const Place& p, Step& s) { s.remove_missing = Read(n, p, kBoolean); }};

const Arg kControlsArg{"controls", false, "an array of member names",
                       [](const Node& n, const Place& p, Step& s) {
                         const auto& items = Items(n, p);
                         for (std::size_t i = 0; i < items.size(); ++i) {
                           s.controls.push_back(Read(items[i], p.Index(i), kString));
                         }
                       }};
// The key must be present even when its value is null. Null leaves s.line empty, which keeps it
// apart from an empty string; kLineArg fills the same field but takes no null.
const Arg kLineOrNullArg{"line", false, "a string or null",
                         [](const Node& n, const Place& p, Step& s) {
                           if (n.kind != Node::Kind::Null) s.line = Read(n, p, kString);
                         }};
const Arg kLineArg{"line", false, kString.expected,
                   [](const Node& n, const Place& p, Step& s) { s.line = Read(n, p, kString); }};
const Arg kAnswerArg{"answer", false, "\"OK\" or \"Cancel\"",
                     [](const Node& n, const Place& p, Step& s) {
                       // The kind is tested first because text also holds the literal of an
                       // inexact number. The comparison is exact, so "ok" is refused.
                       if (n.kind != Node::Kind::String || (n.text != "OK" && n.text != "Cancel")) {
                         p.Expected("\"OK\" or \"Cancel\"", n);
                       }
                       s.answer = n.text;
                     }};
const Arg kListArg{"list", false, kString.expected,
                   [](const Node& n, const Place& p, Step& s) { s.list = Read(n, p, kString); }};
const Arg kKeyArg{"key", false, kString.expected,
                  [](const Node& n, const Place& p, Step& s) { s.key = Read(n, p, kString); }};
const Arg kBoxArg{"box", false, kString.expected,
                  [](const Node& n, const Place& p, Step& s) { s.box = Read(n, p, kString); }};
const Arg kTextArg{"text", false, kString.expected,
                   [](const Node& n, const Place& p, Step& s) { s.text = Read(n, p, kString); }};
const Arg kKeyCodeArg{
    "keyCode", false, kInt32.expected,
    [](const Node& n, const Place& p, Step& s) { s.key_code = Read(n, p, kInt32); }};
const Arg kUpgradeResultArg{
    "upgradeResult", true, kBoolean.expected,
    [](const Node& n, const Place& p, Step& s) { s.upgrade_result = Read(n, p, kBoolean); }};
const Arg kOpenFailsArg{
    "openFails", true, kBoolean.expected,
    [](const Node& n, const Place& p, Step& s) { s.open_fails = Read(n, p, kBoolean); }};

// An op as a file spells it, with its arguments: the one table of ops.
struct Op {
  StepOp op;
  std::string_view name;
  // In the order they are read, which matters where one reader looks at what another has stored.
  std::vector<const Arg*> args;
};

// Built on the first call and kept for the rest of the run, so pointers and names taken from it
// stay valid. A new StepOp needs a row here, for both ReadStep and StepOpName look it up in this
// table. In editMember, kSetArg must stay before kDropArg, because ReadDrop compares its keys with
// the set already read.
const std::vector<Op>& Ops() {
  static const std::vector<Op> ops = {
      {StepOp::Open, "open", {}},
      {StepOp::Load, "load", {}},
      {StepOp::Resize, "resize", {&kWidthArg, &kHeightArg}},
      {StepOp::Drag, "drag", {&kWidthArg, &kHeightArg}},
      {StepOp::Minimize, "minimize", {}},
      {StepOp::Restore, "restore", {}},
      {StepOp::Maximize, "maximize", {}},
      {StepOp::Unload, "unload", {}},
      {StepOp::Terminate, "terminate", {}},
      {StepOp::Save, "save", {&kControlArg}},
      {StepOp::Reopen, "reopen", {&kControlArg}},
      {StepOp::Set, "set", {&kControlArg, &kPropertyArg, &kValueArg}},
      {StepOp::Get, "get", {&kControlArg, &kPropertyArg}},
      {StepOp::SetRule, "setRule", {&kControlArg, &kRuleArg, &kPropertyArg, &kValueArg}},
      {StepOp::HostCancels, "hostCancels", {&kCancelArg}},
      {StepOp::EditMember, "editMember", {&kNameArg, &kIndexArg, &kSetArg, &kDropArg}},
      {StepOp::AddMember, "addMember", {&kMemberArg, &kAtArg}},
      {StepOp::RemoveMember, "removeMember", {&kNameArg, &kIndexArg}},
      {StepOp::SyncRules, "syncRules", {&kControlArg, &kRemoveMissingArg}},
      {StepOp::PageSelect, "page.select", {&kControlsArg}},
      {StepOp::PageSelectLine, "page.selectLine", {&kLineOrNullArg}},
      {StepOp::PageCheck, "page.check", {&kLineArg, &kCancelArg}},
      {StepOp::PageCheckAll, "page.checkAll", {&kAnswerArg}},
      {StepOp::PageUncheckAll, "page.uncheckAll", {&kAnswerArg}},
      {StepOp::PageDoubleClick, "page.doubleClick", {}},
      {StepOp::PageApply, "page.apply", {}},
      {StepOp::PagePaint, "page.paint", {}},
      {StepOp::DialogPick, "dialog.pick", {&kListArg, &kKeyArg}},
      {StepOp::DialogTick, "dialog.tick", {&kBoxArg, &kCancelArg}},
      {StepOp::DialogType, "dialog.type", {&kBoxArg, &kTextArg}},
      {StepOp::DialogKey, "dialog.key", {&kBoxArg, &kKeyCodeArg}},
      {StepOp::DialogSetText, "dialog.setText", {&kBoxArg, &kTextArg}},
      {StepOp::DialogReset, "dialog.reset", {}},
      {StepOp::DialogOk, "dialog.ok", {}},
      {StepOp::DialogCancel, "dialog.cancel", {}},
      {StepOp::DialogClose, "dialog.close", {}},
      {StepOp::About, "about", {&kControlArg, &kUpgradeResultArg}},
      {StepOp::AboutLogo, "about.logo", {&kOpenFailsArg}},
      {StepOp::AboutUpgrade, "about.upgrade", {}},
      {StepOp::AboutClose, "about.close", {}},
  };
  return ops;
}

std::string OpNames() {
  std::vector<std::string_view> names;
  for (const auto& op : Ops()) names.push_back(op.name);
  return "one of " + Join(names);
}

// Works in two passes, since the op decides which other keys belong to the step: it first finds op
// alone and looks up its row, then reads the arguments that row lists.
Step ReadStep(const Node& node, const Place& place) {
  CheckObject(node, place);
  const Node* op_node = FindKey(node, "op");
  if (!op_node) place.Key("op").Fail("missing; expected " + OpNames());
  const auto& ops = Ops();
  const auto op = std::find_if(ops.begin(), ops.end(), [&](const Op& candidate) {
    // An op that is not a string matches no row, so it ends in the same message as an unknown
    // name, which also says what was found.
    return op_node->kind == Node::Kind::String && candidate.name == op_node->text;
  });
  if (op == ops.end()) place.Key("op").Expected(OpNames(), *op_node);

  // For a resize step the keys come to op, width and height.
  std::vector<std::string_view> keys = {"op"};
  for (const Arg* arg : op->args) keys.push_back(arg->key);
  const Fields fields(node, place, keys, " of a " + std::string(op->name) + " step");
  Step step;
  step.op = op->op;
  // Goes by the table's order, not the file's: an editMember step that writes drop before set
  // still has set read first. With two faulty arguments, the one listed first in the table is
  // reported.
  for (const Arg* arg : op->args) {
    if (const Node* value = fields.Find(arg->key)) {
      arg->read(*value, fields.At(arg->key), step);
    } else if (!arg->optional) {
      fields.At(arg->key).Fail("missing; expected " + std::string(arg->expected));
    }
  }
  return step;
}

// A step's control must name a Fitwell member the file has, now or by a later addMember.
void CheckControls(const ScenarioFile& scenario, const Place& steps_place) {
  // Views into the names held by scenario, which must not change while they are in use.
  std::vector<std::string_view> names;
  const auto note = [&](const MemberSpec& member) {
    // The name is dereferenced without a test, so a Fitwell member must have been given one by the
    // time it gets here.
    if (member.kind == MemberSpec::Kind::Fitwell) names.push_back(*member.name);
  };
  for (const auto& member : scenario.form_file.members) note(member);
  // The names of all steps are gathered before any control is checked, so an addMember counts
  // wherever it stands in the list.
  for (const auto& step : scenario.steps) {
    if (step.member) note(*step.member);
  }
  for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
    const auto& control = scenario.steps[i].control;
    // A step without a control passes. The names are compared exactly, letter case included.
    if (!control || std::find(names.begin(), names.end(), *control) != names.end()) continue;
    // Each Place points to the one it is in, so the chain has to be used within this one
    // expression. For the third step the path reads steps[2].control.
    steps_place.Index(i).Key("control").Fail(
        Quoted(*control) + " names no Fitwell member; " +
        (names.empty() ? std::string("the file has none") : "expected one of " + Join(names)));
  }
}

}  // namespace

// The op must have a row in Ops, as the search result is dereferenced without a check. The view
// returned refers to a string literal and stays valid.
std::string_view StepOpName(StepOp op) {
  const auto& ops = Ops();
  return std::find_if(ops.begin(), ops.end(), [&](const Op& each) { return each.op == op; })->name;
}

// Faults come out in a fixed order: the JSON itself, then the root's keys, screen, form and the
// presence of members, then the first fault within a member, then the checks across members, and
// last the steps and their controls.
ScenarioFile ParseScenario(std::string_view text, const std::string& file_name) {
  std::vector<MemberSpec> members;
  // The members are read as the text is parsed, each as it ends.
  const Document document =
      ParseDocument(text, file_name, [&](const Node& member, std::size_t index) {
        // A fault raised here does not leave ParseDocument; it is kept in member_fault and thrown
        // further down.
        AddMember(members, member, Place(file_name, "members").Index(index));
      });
  const Node& root = document.root;
  static const std::vector<std::string_view> kRootKeys = {"screen",   "form",    "members",
                                                          "userMode", "webHost", "steps"};
  const Fields fields(root, Place(file_name, ""), kRootKeys);
  ScenarioFile scenario;
  FormFile& form_file = scenario.form_file;
  if (const Node* screen = fields.Find("screen")) {
    form_file.screen = ReadScreen(*screen, fields.At("screen"));
  }
  form_file.form = ReadHostForm(fields.Require("form", "an object"), fields.At("form"));
  // The result is dropped on purpose: this only makes sure that members is there and is an array,
  // as its elements have already gone through the callback above.
  Items(fields.Require("members", "an array"), fields.At("members"));
  // Must come before the members are used, because after a fault the list may be incomplete. The
  // kept message is thrown as it stands, with no place added.
  if (document.member_fault) throw InvalidFileError(*document.member_fault);
  form_file.members = std::move(members);
  CheckMemberKeys(form_file.members, file_name);
  CheckContainers(form_file.members, file_name);
  form_file.key_order = OrderOf(root.keys);
  // A file that leaves out userMode runs in user mode, whereas a missing webHost stays empty.
  scenario.user_mode = fields.Optional("userMode", kBoolean).value_or(true);
  scenario.web_host = fields.Optional("webHost", kString);
  // The steps may be left out altogether; the scenario then has none, and CheckControls finds
  // nothing to check.
  if (const Node* steps = fields.Find("steps")) {
    const auto& items = Items(*steps, fields.At("steps"));
    for (std::size_t i = 0; i < items.size(); ++i) {
      scenario.steps.push_back(ReadStep(items[i], fields.At("steps").Index(i)));
    }
  }
  // Has to wait until the last step is read, since an addMember step may supply the name an
  // earlier one uses.
  CheckControls(scenario, fields.At("steps"));
  return scenario;
}

// The path becomes the prefix of every fault's message, as in "a.json: steps[0].op: missing".
// Places keep a pointer to that string, which lives until ParseScenario returns.
ScenarioFile ReadScenarioFile(const std::filesystem::path& path) {
  return ParseScenario(ReadRegularFile(path), path.string());
}

}  // namespace fitwell::cli
