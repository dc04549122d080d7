/*
 * Exercises the reading of scenario text, the printing of forms, and the replacing of form files
 * on disk under locks, signals and failures. Helpers paste fragments into otherwise valid JSON and
 * turn a refusal into its message, so a case can compare the place and the phrase. Reading is
 * checked by comparing whole structs, printing by exact text or by parsing the text again. The
 * tests that touch the disk share a fixture with a fresh folder, and mostly check both the file's
 * bytes and the folder's listing, since a stray temporary file shows only there. One generator of
 * large forms feeds the limit, round-trip and late-failure tests.
 */
#include <cli/files/FileLock.h>
#include <cli/formfile/FormFileIo.h>
#include <fitwell/control/RuleFields.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

namespace fitwell::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A key with its value but no outer braces, so a test can open an object, put this first and go on
// with a comma and further keys.
constexpr std::string_view kForm = R"("form": {"name": "frmMain", "width": 9000, "height": 6000})";
// A complete member without a bag, which gives step tests a Fitwell member for their control names
// to refer to.
constexpr std::string_view kFitwell = R"({"type": "Fitwell", "name": "Fitwell1"})";

// A valid scenario around the given members and steps.
std::string Scenario(std::string_view members, std::string_view steps = "") {
  // Both arguments are pasted in unescaped, so each may be empty, one object or several separated
  // by commas. With both empty the text ends in "members": [], "steps": [] and is still valid.
  return "{" + std::string(kForm) + R"(, "members": [)" + std::string(members) +
         R"(], "steps": [)" + std::string(steps) + "]}";
}

// The bag belongs to the only member, so faults inside it are reported under
// members[0].properties.
std::string WithBag(std::string_view bag) {
  return Scenario(R"({"type": "Fitwell", "name": "Fitwell1", "properties": )" + std::string(bag) +
                  "}");
}

// Catches only InvalidFileError; an exception of another type escapes and fails the calling test,
// so a wrong error type cannot pass for a refusal.
std::string ErrorOf(std::string_view text) {
  try {
    // The second argument is the name that messages are expected to begin with.
    ParseScenario(text, "bad.json");
  } catch (const InvalidFileError& e) {
    return e.what();
  }
  // Accepted text yields a string that does not begin with "bad.json", so a caller expecting a
  // refusal fails and shows why.
  return "(no error)";
}

// One row of the refusal table: a text, and the place and phrase its message must carry.
struct BadInput {
  // Becomes part of the test's name, for which GoogleTest takes letters, digits and underscores
  // only, and must differ from row to row.
  const char* name;
  std::string text;
  // Written as a path from the root with positions from 0, such as members[1].name for the second
  // member; for broken syntax it is the line and column instead.
  std::string place;  // empty for the document as a whole
  std::string phrase;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInput. Without it a failure would print the struct's raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) {
  *out << input.name;
}
std::string CaseName(const ::testing::TestParamInfo<BadInput>& info) {
  return info.param.name;
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

// The place is anchored at the start of the message while the phrase may stand anywhere after it,
// so a row need only quote the part of the wording it cares about.
TEST_P(BadInputTest, NamesTheFileThePlaceAndWhatWasExpected) {
  const BadInput& input = GetParam();
  const std::string message = ErrorOf(input.text);
  // With an empty place the expected start shrinks to "bad.json: ", which a message naming a place
  // would match as well; for those rows the phrase carries the check.
  EXPECT_THAT(message, StartsWith("bad.json: " + (input.place.empty() ? "" : input.place + ": ")));
  EXPECT_THAT(message, HasSubstr(input.phrase));
}

// A hundred arrays inside one another, with all brackets closed, so the text is sound JSON and
// only its depth can stop the parser.
const std::string kNested = std::string(100, '[') + std::string(100, ']');

// Columns count from 1: the truncated text has 10 characters and fails at column 11, just past its
// end, while in "  [1,}" the brace is the sixth character. Numbers are quoted as the file spells
// them, so 1e39 and 99999999999999999999 must reach the message unconverted. An index of 1.0 is
// refused although its value is whole, because the spelling decides what counts as an integer.
// Phrases that list the accepted keys also pin their order.
INSTANTIATE_TEST_SUITE_P(
    FormFileIoTest, BadInputTest,
    ::testing::Values(
        BadInput{"TruncatedJson", R"({"form": {)", "line 1, column 11",
                 "invalid JSON: syntax error while parsing object key - unexpected end of input"},
        BadInput{"SyntaxErrorOnALaterLine", "{\"form\":\n  [1,}", "line 2, column 6",
                 "invalid JSON: syntax error"},
        BadInput{"NestedTooDeep", WithBag(R"({"a": )" + kNested + "}"), "", "levels deep"},
        BadInput{"TopLevelNotAnObject", "[]", "", "expected an object, found an array"},
        BadInput{"UnknownTopLevelKey",
                 "{" + std::string(kForm) + R"(, "members": [], "colour": 1})", "colour",
                 "unknown key; expected one of screen, form, members, userMode, webHost, steps"},
        BadInput{"MembersMissing", "{" + std::string(kForm) + "}", "members",
                 "missing; expected an array"},
        BadInput{"FormNameMissing", R"({"form": {"width": 1, "height": 1}, "members": []})",
                 "form.name", "missing; expected a string"},
        BadInput{"FormWidthNotANumber",
                 R"({"form": {"name": "f", "width": "wide", "height": 1}, "members": []})",
                 "form.width", R"(expected a number within the float32 range, found "wide")"},
        BadInput{"WindowStateOutOfRange",
                 R"({"form": {"name": "f", "width": 1, "height": 1, "windowState": 3},
                     "members": []})",
                 "form.windowState", "expected 0, 1 or 2, found 3"},
        BadInput{
            "TwipsPerPixelZero",
            "{\"screen\": {\"twipsPerPixelX\": 0}, " + std::string(kForm) + R"(, "members": []})",
            "screen.twipsPerPixelX", "expected a number above 0"},
        BadInput{"UserModeNotBoolean",
                 "{" + std::string(kForm) + R"(, "members": [], "userMode": "yes"})", "userMode",
                 R"(expected true or false, found "yes")"},
        BadInput{"UnknownKeyInAControl",
                 Scenario(R"({"type": "TextBox", "name": "Text1", "colour": 1})"),
                 "members[0].colour", "unknown key of a control member"},
        BadInput{"CaptionOnAForm", Scenario(R"({"type": "Form", "caption": "x"})"),
                 "members[0].caption", "unknown key of a Form member"},
        BadInput{"ContainerNotListedBefore",
                 Scenario(R"({"type": "Label", "name": "L", "container": "fra"},
                             {"type": "Frame", "name": "fra"})"),
                 "members[0].container", "expected the name of a control member listed before it"},
        BadInput{"ContainerAFitwell", Scenario(R"({"type": "Fitwell", "name": "F"},
                             {"type": "Label", "name": "L", "container": "F"})"),
                 "members[1].container", "expected the name of a control member"},
        BadInput{"PageBelowZero", Scenario(R"({"type": "QTabWidget", "name": "tab"},
                             {"type": "Label", "name": "L", "container": "tab", "page": -1})"),
                 "members[1].page",
                 "expected a page's position in its container, an integer from 0 within the "
                 "32-bit range, found -1"},
        BadInput{"PageWithoutContainer", Scenario(R"({"type": "Fitwell", "name": "F", "page": 0})"),
                 "members[0].page", R"(a page needs the "container" whose page it is)"},
        BadInput{"ContentsWidthWithoutHeight",
                 Scenario(R"({"type": "QScrollArea", "name": "S", "contentsWidth": 5400})"),
                 "members[0].contentsWidth", R"(given without "contentsHeight")"},
        BadInput{"FitwellNameMissing",
                 Scenario(R"({"type": "TextBox", "name": "T"}, {"type": "Fitwell"})"),
                 "members[1].name", "missing; expected a string"},
        BadInput{"IndexBeyondInt32",
                 Scenario(R"({"type": "TextBox", "name": "T", "index": 3000000000})"),
                 "members[0].index",
                 "expected an integer within the 32-bit range, found 3000000000"},
        BadInput{"IndexBeyond64Bits",
                 Scenario(R"({"type": "TextBox", "name": "T", "index": 99999999999999999999})"),
                 "members[0].index",
                 "expected an integer within the 32-bit range, found 99999999999999999999"},
        BadInput{"IndexWithAFraction",
                 Scenario(R"({"type": "TextBox", "name": "T", "index": 1.0})"), "members[0].index",
                 "expected an integer within the 32-bit range, found 1.0"},
        BadInput{"LengthBeyondFloat32",
                 Scenario(R"({"type": "TextBox", "name": "T", "left": 1e39})"), "members[0].left",
                 "expected a number within the float32 range, found 1e39"},
        BadInput{"BagIntegerBeyondInt32", WithBag(R"({"0001Active": 3000000000})"),
                 "members[0].properties.0001Active",
                 "expected an integer within the 32-bit range, found 3000000000"},
        BadInput{"BagIntegerBeyond64Bits", WithBag(R"({"Count": -99999999999999999999})"),
                 "members[0].properties.Count",
                 "expected an integer within the 32-bit range, found -99999999999999999999"},
        BadInput{"BagFloatBeyondFloat32", WithBag(R"({"Amount": 3.5e38})"),
                 "members[0].properties.Amount", "expected a number within the float32 range"},
        BadInput{"BagNull", WithBag(R"({"Key": null})"), "members[0].properties.Key",
                 "expected true, false, a number or a string, found null"},
        BadInput{"BagArray", WithBag(R"({"Key": [1]})"), "members[0].properties.Key",
                 "found an array"},
        BadInput{"BagObject", WithBag(R"({"Key": {}})"), "members[0].properties.Key",
                 "found an object"},
        // Values inside a refused value are dropped, not kept in the document as it is read.
        BadInput{"BagObjectOfValues",
                 WithBag(R"({"Key": {"a": 1, "b": true, "c": "x", "d": null, "e": 0.5,
                                     "f": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]}})"),
                 "members[0].properties.Key", "found an object"},
        BadInput{"BagNameTwice", WithBag(R"({"Key": 1, "Key": 2})"), "members[0].properties.Key",
                 "appears twice"},
        BadInput{"OpMissing", Scenario(kFitwell, "{}"), "steps[0].op", "missing; expected one of"},
        BadInput{"UnknownOp", Scenario(kFitwell, R"({"op": "jump"})"), "steps[0].op",
                 R"(about.close, found "jump")"},
        BadInput{"AnswerNeitherOkNorCancel",
                 Scenario(kFitwell, R"({"op": "page.checkAll", "answer": "Yes"})"),
                 "steps[0].answer", R"(expected "OK" or "Cancel", found "Yes")"},
        BadInput{"SelectionNotAnArray",
                 Scenario(kFitwell, R"({"op": "page.select", "controls": "Fitwell1"})"),
                 "steps[0].controls", "expected an array"},
        BadInput{"SelectedLineMissing", Scenario(kFitwell, R"({"op": "page.selectLine"})"),
                 "steps[0].line", "missing; expected a string or null"},
        BadInput{"KeyCodeNotAnInteger",
                 Scenario(kFitwell, R"({"op": "dialog.key", "box": "txtMinTop", "keyCode": "8"})"),
                 "steps[0].keyCode", "expected an integer within the 32-bit range"},
        BadInput{"ArgumentOfAnotherDesignOp",
                 Scenario(kFitwell, R"({"op": "about.close", "openFails": true})"),
                 "steps[0].openFails", "unknown key of a about.close step; expected only op"},
        BadInput{"WebHostNotAString",
                 "{" + std::string(kForm) + R"(, "members": [], "webHost": 1})", "webHost",
                 "expected a string, found 1"},
        BadInput{"OpArgumentMissing", Scenario(kFitwell, R"({"op": "resize", "width": 1})"),
                 "steps[0].height", "missing; expected a number"},
        BadInput{"ArgumentOfAnotherOp",
                 Scenario(kFitwell, R"({"op": "load", "control": "Fitwell1"})"), "steps[0].control",
                 "unknown key of a load step; expected only op"},
        BadInput{"HostCancelsNotBoolean",
                 Scenario(kFitwell, R"({"op": "hostCancels", "value": 1})"), "steps[0].value",
                 "expected true or false, found 1"},
        BadInput{"RuleNeitherKeyNorPosition",
                 Scenario(kFitwell,
                          R"({"op": "setRule", "rule": 1.5, "property": "Active", "value": true})"),
                 "steps[0].rule", "expected a rule key (a string) or a 1-based position"},
        BadInput{"DropOfANonGeometryKey",
                 Scenario(kFitwell,
                          R"({"op": "editMember", "name": "T", "set": {}, "drop": ["caption"]})"),
                 "steps[0].drop[0]", "expected one of left, top, width, height"},
        BadInput{"DropOfAKeyAlsoSet",
                 Scenario(kFitwell, R"({"op": "editMember", "name": "T", "set": {"width": 1},
                                       "drop": ["width"]})"),
                 "steps[0].drop[0]", "width is also in set"},
        BadInput{
            "AddedMemberChecked",
            Scenario(kFitwell, R"({"op": "load"}, {"op": "addMember", "member": {"name": "X"}})"),
            "steps[1].member.type", "missing"},
        BadInput{
            "ControlNamingNoFitwellMember",
            Scenario(
                R"({"type": "TextBox", "name": "Text1"}, {"type": "Fitwell", "name": "Fitwell1"})",
                R"({"op": "save", "control": "Text1"})"),
            "steps[0].control", R"("Text1" names no Fitwell member; expected one of Fitwell1)"}),
    CaseName);

// Reads the same top-level keys twice, first with the optional ones left out and then with them
// given.
TEST(FormFileIoTest, ReadsTheScreenWithItsDefaultsAndTheHostForm) {
  const ScenarioFile minimal =
      ParseScenario("{" + std::string(kForm) + R"(, "members": []})", "f.json");
  // The whole struct is compared, so a field not named here, such as the window state or the
  // steps, is checked to hold its default.
  EXPECT_EQ(
      minimal,
      (ScenarioFile{.form_file = {.screen = {},
                                  .form = {.name = "frmMain", .width = 9000, .height = 6000}}}));

  // Width and height differ, as do the two twips values, so a key stored in its neighbour's field
  // would show. The fractions .5 and .25 are exact in binary, which lets the floats be compared
  // without a tolerance.
  const ScenarioFile full = ParseScenario(
      R"({"screen": {"width": 1024, "height": 768.5, "twipsPerPixelX": 12, "twipsPerPixelY": 20},
          "form": {"name": "frmMain", "width": 9000.25, "height": 6000, "windowState": 2,
                   "caption": "Main"},
          "members": [], "userMode": false, "steps": []})",
      "f.json");
  EXPECT_EQ(full, (ScenarioFile{.form_file = {.screen = {.width = 1024,
                                                         .height = 768.5f,
                                                         .twips_per_pixel_x = 12,
                                                         .twips_per_pixel_y = 20},
                                              .form = {.name = "frmMain",
                                                       .width = 9000.25f,
                                                       .height = 6000,
                                                       .window_state = 2,
                                                       .caption = "Main"}},
                                .user_mode = false}));
}

// The kind comes from the type together with the other keys: a Form with nothing else is the host
// form, and one with a name and a width is another form.
TEST(FormFileIoTest, ReadsEachKindOfMember) {
  const ScenarioFile scenario = ParseScenario(Scenario(R"({"type": "Form"},
                  {"type": "Form", "name": "frmOther", "width": 100},
                  {"type": "Fitwell", "name": "Fitwell1", "left": 0, "top": 0, "width": 480,
                   "height": 480},
                  {"type": "TextBox", "name": "Text1", "index": -1, "left": 120,
                   "width": 1500.25, "caption": "Name"})"),
                                              "f.json");
  using Kind = MemberSpec::Kind;
  // Lengths and indexes are optional, so a left of 0 is a value of its own and differs from a left
  // not given, as on the first two members. An index of -1 is kept as it is.
  const std::vector<MemberSpec> expected = {
      {.kind = Kind::HostForm, .type = "Form"},
      {.kind = Kind::OtherForm, .type = "Form", .name = "frmOther", .width = 100},
      {.kind = Kind::Fitwell,
       .type = "Fitwell",
       .name = "Fitwell1",
       .left = 0,
       .top = 0,
       .width = 480,
       .height = 480},
      {.kind = Kind::Control,
       .type = "TextBox",
       .name = "Text1",
       .index = -1,
       .left = 120,
       .width = 1500.25f,
       .caption = "Name"},
  };
  EXPECT_EQ(scenario.form_file.members, expected);
}

// Zeta comes before Alpha in the text and must stay there; a container sorted by name would fail
// this.
TEST(FormFileIoTest, ReadsBagEntriesInFileOrderTypedByHowTheyAreWritten) {
  const ScenarioFile scenario = ParseScenario(WithBag(R"({
      "Zeta": true, "Alpha": false, "Count": 7, "Lowest": -2147483648, "Whole": 7.0,
      "Exponent": 1e2, "Amount": 0.6666, "Name": "Text1", "Tiny": 1e-50})"),
                                              "f.json");
  // The spelling picks the kind: 7 becomes an integer, while 7.0 and 1e2 become floats although
  // their values are whole. The lowest 32-bit integer is still accepted. 1e-50 is too small for a
  // float and becomes 0 instead of being refused, unlike a value that is too large.
  const std::vector<BagEntry> expected = {
      {"Zeta", kTrue},
      {"Alpha", kFalse},
      {"Count", std::int32_t{7}},
      {"Lowest", std::numeric_limits<std::int32_t>::min()},
      {"Whole", 7.0f},
      {"Exponent", 100.0f},
      {"Amount", 0.6666f},
      {"Name", std::string("Text1")},
      {"Tiny", 0.0f},
  };
  EXPECT_EQ(scenario.form_file.members.at(0).properties, expected);
}

// Covers steps with and without arguments; arguments not given must stay at the defaults of the
// step struct, which the comparison of whole steps checks.
TEST(FormFileIoTest, ReadsStepsWithTheirArguments) {
  // Fitwell2 only comes with addMember; naming it as a control is still valid.
  const ScenarioFile scenario = ParseScenario(Scenario(kFitwell, R"(
        {"op": "open"},
        {"op": "resize", "width": 7000.5, "height": 6000},
        {"op": "save"},
        {"op": "set", "control": "Fitwell2", "property": "Enabled", "value": false},
        {"op": "get", "property": "ResizeObjects"},
        {"op": "setRule", "rule": 2, "property": "WidthResizeAction", "value": 1},
        {"op": "setRule", "rule": "Text1", "property": "WidthPercentageAmount", "value": 0.5},
        {"op": "hostCancels", "value": true},
        {"op": "editMember", "name": "Text1", "index": 0, "set": {"name": "Text2", "width": 2000},
         "drop": ["height", "left"]},
        {"op": "addMember", "member": {"type": "Fitwell", "name": "Fitwell2"}, "at": 1},
        {"op": "removeMember", "name": "Text1"},
        {"op": "syncRules", "removeMissing": true},
        {"op": "page.select", "controls": ["Fitwell1", "Text1"]},
        {"op": "page.selectLine", "line": null},
        {"op": "page.check", "line": "Text1", "value": false},
        {"op": "page.uncheckAll", "answer": "Cancel"},
        {"op": "dialog.pick", "list": "cmbTopPosition", "key": ":2"},
        {"op": "dialog.type", "box": "txtMinHeight", "text": "12a"},
        {"op": "dialog.key", "box": "txtMinHeight", "keyCode": 8},
        {"op": "about", "control": "Fitwell1", "upgradeResult": true},
        {"op": "about.logo", "openFails": true})"),
                                              "f.json");
  // A rule is held either as a position, 2, or as a key, "Text1". A null line reads as no line at
  // all, so that step equals one with only its op, although leaving the key out of the text is
  // refused. The page.check step stores false in the same value field that set and hostCancels
  // use.
  const std::vector<Step> expected = {
      {.op = StepOp::Open},
      {.op = StepOp::Resize, .width = 7000.5f, .height = 6000},
      {.op = StepOp::Save},
      {.op = StepOp::Set, .control = "Fitwell2", .property = "Enabled", .value = kFalse},
      {.op = StepOp::Get, .property = "ResizeObjects"},
      {.op = StepOp::SetRule, .property = "WidthResizeAction", .value = std::int32_t{1}, .rule = 2},
      {.op = StepOp::SetRule, .property = "WidthPercentageAmount", .value = 0.5f, .rule = "Text1"},
      {.op = StepOp::HostCancels, .value = kTrue},
      {.op = StepOp::EditMember,
       .name = "Text1",
       .index = 0,
       .set = {.name = "Text2", .width = 2000},
       .drop = {"height", "left"}},
      {.op = StepOp::AddMember,
       .member =
           MemberSpec{.kind = MemberSpec::Kind::Fitwell, .type = "Fitwell", .name = "Fitwell2"},
       .at = 1},
      {.op = StepOp::RemoveMember, .name = "Text1"},
      {.op = StepOp::SyncRules, .remove_missing = true},
      {.op = StepOp::PageSelect, .controls = {"Fitwell1", "Text1"}},
      {.op = StepOp::PageSelectLine},
      {.op = StepOp::PageCheck, .value = kFalse, .line = "Text1"},
      {.op = StepOp::PageUncheckAll, .answer = "Cancel"},
      {.op = StepOp::DialogPick, .list = "cmbTopPosition", .key = ":2"},
      {.op = StepOp::DialogType, .box = "txtMinHeight", .text = "12a"},
      {.op = StepOp::DialogKey, .box = "txtMinHeight", .key_code = 8},
      {.op = StepOp::About, .control = "Fitwell1", .upgrade_result = true},
      {.op = StepOp::AboutLogo, .open_fails = true},
  };
  // Steps are compared as a sequence, so their order in the file counts as well as their content.
  EXPECT_EQ(scenario.steps, expected);
}

// Pins the exact bytes for a form built in code, which has no key order from a file to follow.
TEST(FormFileIoTest, WritesKeysInTheFormatsOrderWithWholeLengthsAsIntegers) {
  // The screen is left out here, yet the text below shows it with its default numbers, as it shows
  // a window state of 0. Optional fields that hold nothing, such as the form's caption or the
  // member's container, must leave no key behind.
  const FormFile form{.form = {.name = "frmMain", .width = 9000, .height = 6000},
                      .members = {{.kind = MemberSpec::Kind::Control,
                                   .type = "TextBox",
                                   .name = "Text1",
                                   .index = 0,
                                   .left = 120,
                                   .top = 240.5f,
                                   .width = 1500,
                                   .height = 375,
                                   .caption = "Name"}}};
  // The order of the keys, the two-space indent and the newline at the end are all part of the
  // comparison. Whole lengths print as 120, not 120.0, and 240.5 keeps its fraction.
  EXPECT_EQ(FormFileText(form), R"({
  "screen": {
    "width": 15360,
    "height": 11520,
    "twipsPerPixelX": 15,
    "twipsPerPixelY": 15
  },
  "form": {
    "name": "frmMain",
    "width": 9000,
    "height": 6000,
    "windowState": 0
  },
  "members": [
    {
      "type": "TextBox",
      "name": "Text1",
      "index": 0,
      "left": 120,
      "top": 240.5,
      "width": 1500,
      "height": 375,
      "caption": "Name"
    }
  ]
}
)");
}

// A form that uses each kind of member and both integer and float bag values, shared by the
// round-trip and the save tests. The lengths include very large, very small and negative numbers.
FormFile EveryKindOfContent() {
  using Kind = MemberSpec::Kind;
  // The order of members matters: tabMain stands before lblPage and Fitwell3 because a container
  // must be listed before what it holds. The second Form has only a height, which is enough to
  // tell it from the host form. The contents height of 0 is given on purpose, as 0 must not be
  // taken for absent.
  return {.screen = {.width = 1920.5f,
                     .height = 1e20f,
                     .twips_per_pixel_x = 0.6666f,
                     .twips_per_pixel_y = 1e-45f},
          .form = {.name = "frmMain",
                   .width = 9000,
                   .height = -0.1f,
                   .window_state = 1,
                   .caption = "Main \"window\""},
          .members = {
              {.kind = Kind::HostForm, .type = "Form"},
              {.kind = Kind::OtherForm, .type = "Form", .height = 100},
              {.kind = Kind::Fitwell, .type = "Fitwell", .name = "Fitwell1", .width = 480},
              {.kind = Kind::Fitwell,
               .type = "Fitwell",
               .name = "Fitwell2",
               .properties = std::vector<BagEntry>{{"Zeta", kTrue},
                                                   {"Alpha", kFalse},
                                                   {"Count", std::int32_t{-2147483647 - 1}},
                                                   {"Whole", 100.0f},
                                                   {"Amount", 0.6666f},
                                                   {"Awkward", 0.0010013318f},
                                                   {"Largest", std::numeric_limits<float>::max()},
                                                   {"Name", std::string("Text1")}}},
              {.kind = Kind::Control,
               .type = "Timer",
               .name = "Timer1",
               .index = -1,
               .left = 0.0010013318f},
              {.kind = Kind::Control,
               .type = "QScrollArea",
               .name = "scrList",
               .width = 3000,
               .contents_width = 5400.5f,
               .contents_height = 0},
              {.kind = Kind::Control, .type = "QTabWidget", .name = "tabMain"},
              {.kind = Kind::Control,
               .type = "Label",
               .name = "lblPage",
               .container = "tabMain",
               .page = 2},
              {.kind = Kind::Fitwell,
               .type = "Fitwell",
               .name = "Fitwell3",
               .container = "tabMain",
               .page = 0}}};
}

// A float must be printed with the fewest digits that read back as the same float, not with the
// digits of the double it widens to.
TEST(FormFileIoTest, WrittenTextReadsBackAsTheSameFormWithShortestFloats) {
  const FormFile form = EveryKindOfContent();
  const std::string text = FormFileText(form);
  // Equality of the forms covers the values; the substring checks below cover the spelling, which
  // equality cannot see.
  EXPECT_EQ(ParseScenario(text, "written.json").form_file, form);
  // Widened to a double, 0.6666f is about 0.66659998894, so printing by way of a double would give
  // a long tail of digits here.
  EXPECT_THAT(text, HasSubstr("\"twipsPerPixelX\": 0.6666,"));
  EXPECT_THAT(text, HasSubstr("\"Amount\": 0.6666,"));
  // A double printer finds no shorter digits for this float's nearest double than 17.
  EXPECT_THAT(text, HasSubstr("\"Awkward\": 0.0010013318,"));
  // A bag float keeps its ".0". Printed as 100 it would read back as an integer, and the entry
  // would change its kind.
  EXPECT_THAT(text, HasSubstr("\"Whole\": 100.0,"));
  // No comma follows the page, so these two keys must be the last of their member, with the
  // container first.
  EXPECT_THAT(text, HasSubstr("\"container\": \"tabMain\",\n      \"page\": 2\n"));
  // Shows a length outside the bag printed as a bare integer beside one with a fraction, and a
  // height of 0 written out, not dropped.
  EXPECT_THAT(text, HasSubstr("\"width\": 3000,\n      \"contentsWidth\": 5400.5,\n"
                              "      \"contentsHeight\": 0\n"));
}

// The writer applies the reader's rules before a file can hold something that no later read would
// accept.
TEST(FormFileIoTest, RefusesToWriteWhatCannotBeReadBack) {
  using Kind = MemberSpec::Kind;
  // Each phrase starts with the place, in the same path form the reader's messages use.
  const struct {
    const char* name;
    MemberSpec member;
    std::string phrase;
  } cases[] = {
      {"NaN length",
       {.kind = Kind::Control, .type = "Label", .name = "L", .width = std::nanf("")},
       "members[0].width: nan has no JSON number"},
      {"bare other form", {.kind = Kind::OtherForm, .type = "Form"}, "members[0]: another form"},
      {"page without a container",
       {.kind = Kind::Control, .type = "Label", .name = "L", .page = 0},
       "members[0].page: a page needs a container"},
      {"page below 0",
       {.kind = Kind::Fitwell, .type = "Fitwell", .name = "F", .container = "tab", .page = -1},
       "members[0].page: a page's position counts from 0, not -1"},
      {"contents height alone",
       {.kind = Kind::Control, .type = "QScrollArea", .name = "S", .contents_height = 10},
       "members[0].contentsHeight: the contents' size needs both"},
      {"nameless Fitwell", {.kind = Kind::Fitwell, .type = "Fitwell"}, "members[0].name"},
      {"bag name twice",
       {.kind = Kind::Fitwell,
        .type = "Fitwell",
        .name = "F",
        .properties = std::vector<BagEntry>{{"A", kTrue}, {"A", kFalse}}},
       "members[0].properties.A: the bag holds this name twice"},
      {"bag name twice, the first one before the table",
       {.kind = Kind::Fitwell,
        .type = "Fitwell",
        .name = "F",
        .properties =
            [] {
              // Fills the bag through Add, which takes a repeated name without complaint, so the
              // repeat is left for the writer to find.
              BagEntries bag;
              // The bound is inclusive, so one name more than kKeysComparedOneByOne goes in and
              // the search has passed from comparing to the table.
              for (std::size_t i = 0; i <= kKeysComparedOneByOne; ++i) {
                bag.Add(std::string(1, 'K').append(std::to_string(i)), kTrue);
              }
              // K0 was the very first name, added while names were still compared one by one. It
              // is found again only if the early names are in the table too.
              bag.Add("K0", kFalse);
              return bag;
            }()},
       "members[0].properties.K0: the bag holds this name twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything around the member is valid, so the refusal can only come from the member.
    FormFile form{.form = {.name = "f", .width = 1, .height = 1}, .members = {c.member}};
    try {
      FormFileText(form);
      // ADD_FAILURE records the failure and goes on, so the remaining rows still run.
      ADD_FAILURE() << "written";
    } catch (const InvalidFileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.phrase));
    }
  }
}

// Gives a test a real folder to save into, empty at the start and removed at the end.
class FormFileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test processes that run side by side out of each
    // other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("fitwell-form-file-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by a run that was killed may bear this name;
    // clearing it first keeps its files out of the listings.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  // Deletes the whole tree, including the links and subfolders that tests create; a link is
  // removed itself and its target is not followed.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Lists the names directly inside the folder, hidden ones included, so a leftover temporary file
  // shows although its name starts with a dot.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no defined order; sorting makes them comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A file that cannot be opened gives an empty string and no error, so comparing with a text that
  // is not empty also shows that the file exists.
  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The stream is a temporary, closed at the end of the statement, so the bytes are written out on
  // return. An existing file is truncated and rewritten in place, unlike a save, which puts a new
  // file in its stead.
  static void Put(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  std::filesystem::path folder_;
};

// The plain case of a save over an existing file.
TEST_F(FormFileWriteTest, ReplacesTheFileWithOneThatReadsBack) {
  const auto path = folder_ / "form.json";
  Put(path, "old");
  WriteFormFile(path, EveryKindOfContent());
  EXPECT_EQ(ReadScenarioFile(path).form_file, EveryKindOfContent());
  // The file must be alone in its folder, so the temporary file has been renamed and not copied.
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"form.json"});
}

// Two failures at different moments: while the text is being printed, and when the finished file
// is put in place.
TEST_F(FormFileWriteTest, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
  const auto path = folder_ / "form.json";
  Put(path, "old text\n");
  FormFile unwritable = EveryKindOfContent();
  // Infinity has no JSON number, so printing fails at form.width, after the save has been asked
  // for but before the old file may be touched.
  unwritable.form.width = std::numeric_limits<float>::infinity();
  try {
    WriteFormFile(path, unwritable);
    ADD_FAILURE() << "written";
  } catch (const InvalidFileError& e) {
    // The path and "cannot write" come before the place inside the form, so the user learns both
    // which file and which value.
    EXPECT_THAT(e.what(), StartsWith(path.string() + ": cannot write: form.width"));
  }
  EXPECT_EQ(Contents(path), "old text\n");

  // The rename fails: the target is a folder.
  const auto folder_target = folder_ / "target";
  std::filesystem::create_directory(folder_target);
  // A file inside the target shows that the folder is neither emptied nor replaced.
  Put(folder_target / "inside.json", "kept");
  EXPECT_THROW(WriteFormFile(folder_target, EveryKindOfContent()), InvalidFileError);
  EXPECT_EQ(Contents(folder_target / "inside.json"), "kept");

  // One listing at the end covers both failures: a temporary file left by either would appear
  // here.
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"form.json", "target"}));
}

// A link at every name the old writer would have picked for this process, each to a file that
// must stay as it was: the save neither writes through one nor removes one.
TEST_F(FormFileWriteTest, PlantedLinksAtTemporaryNamesAreNeverWrittenThrough) {
  const auto path = folder_ / "form.json";
  const auto sentinel = folder_ / "sentinel";
  Put(path, "old");
  Put(sentinel, "sentinel");
  std::vector<std::string> names = {"form.json", "sentinel"};
  for (int n = 0; n < 100; ++n) {
    // The id is that of this process, which also does the saves below, so these are names it could
    // meet.
    const std::string name = "form.json.tmp-" + std::to_string(getpid()) + "-" + std::to_string(n);
    std::filesystem::create_symlink(sentinel, folder_ / name);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  // Several saves in a row, since names that count upwards would move on to another link with each
  // save.
  for (int save = 0; save < 3; ++save) WriteFormFile(path, EveryKindOfContent());
  EXPECT_EQ(Contents(sentinel), "sentinel");
  EXPECT_EQ(ReadScenarioFile(path).form_file, EveryKindOfContent());
  // Each link must still be there, and no further name may have appeared.
  EXPECT_EQ(FolderNames(), names);
}

// A signal that arrives while the new file is complete but not yet in place removes it and ends
// the process with that signal; the old file stays. One the process ignores stays ignored.
TEST_F(FormFileWriteTest, SignalsDuringASaveRemoveTheTemporaryFile) {
  const auto path = folder_ / "form.json";
  // SIGHUP comes twice because a process may be started with it ignored, as nohup does, and a save
  // must respect that.
  const struct {
    int signal;
    bool ignored;
  } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGHUP, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal) + std::string(c.ignored ? ", ignored" : ""));
    Put(path, "old");
    // The signal is expected to end the process that saves, so the save runs in a child and the
    // test watches how that child ends.
    const pid_t child = fork();
    if (child == 0) {
      // Set in the child before the save begins, so the save finds the signal ignored and the test
      // process keeps its own handling.
      if (c.ignored) signal(c.signal, SIG_IGN);
      try {
        // The callback runs once the text is complete and before the rename. raise does not return
        // until a handler has run, so the signal takes effect at exactly this point.
        WriteTextFile(path, "new", [&] { raise(c.signal); });
      } catch (...) {
        // _exit skips the fixture's TearDown, which would delete the folder under the parent, and
        // does not flush output buffers copied from it. The code 3 keeps an exception apart from
        // the success below.
        _exit(3);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.ignored) {
      // An ignored signal must not disturb the save: the child runs to its end and the new text is
      // in place.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      EXPECT_EQ(Contents(path), "new");
    } else {
      // The child must die of the signal itself, not exit with a code, so that a shell or a parent
      // process sees the true cause.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
      EXPECT_EQ(Contents(path), "old");
    }
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"form.json"});
  }
}

// A save that finds another one holding the file's lock waits its turn, up to a bound; one that
// gets the lock on a file already replaced reads the new one.
TEST_F(FormFileWriteTest, ALockedFileIsWaitedForAndAReplacedOneReopened) {
  const auto path = folder_ / "form.json";
  Put(path, "first");
  // flock ties a lock to the open file description, so a second open of the same file conflicts
  // with this one even within one process. That lets the test play both programs.
  const int holder = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  try {
    // The holder does not let go during these 50 milliseconds, so the constructor must give up and
    // throw.
    LockedFile refused(path, std::chrono::milliseconds(50));
    ADD_FAILURE() << "locked";
  } catch (const InvalidFileError& e) {
    EXPECT_THAT(e.what(), StartsWith(path.string() + ": another program is saving this file"));
  }

  // The holder replaces the file and ends its turn while the next save waits.
  std::thread turn([&] {
    // The pause gives the main thread time to start waiting, so the replacement happens under a
    // save that is already in line.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Puts a new file at the path while the lock still sits on the old one, which by then has no
    // name there.
    WriteTextFile(path, "second");
    // Closing the only descriptor releases the lock. The waiting save then gets it on the old file
    // and has to notice that the path leads elsewhere.
    close(holder);
  });
  // The bound is far above the 50 milliseconds of the holder's turn, so a slow machine does not
  // fail the test.
  const LockedFile next(path, std::chrono::seconds(10));
  turn.join();
  // Text read from the file first opened would be "first".
  EXPECT_EQ(next.text(), "second");
  EXPECT_NO_THROW(next.CheckUnchanged());
  // flock is advisory, so this plain write succeeds although the lock is held. Only the comparison
  // made by CheckUnchanged can reveal it.
  Put(path, "rewritten by a program that ignores the lock");
  EXPECT_THROW(next.CheckUnchanged(), InvalidFileError);
}

// Locking a file clears away the temporary files that killed saves of it left, and nothing else:
// not one a save in progress holds, one made after the lock was had, one of another file, nor
// anything whose name only resembles one.
TEST_F(FormFileWriteTest, ALockRemovesOnlyTheStaleTemporaryFilesOfItsFile) {
  const auto path = folder_ / "form.json";
  Put(path, "form");
  const std::string mine = TemporaryPrefix(path);
  const std::string others = TemporaryPrefix(folder_ / "other.json");
  // The prefix depends on the file saved, which is what lets a lock tell its own leftovers from
  // those of another file in the same folder.
  ASSERT_NE(mine, others);
  // Takes the eight characters after ".fitwell-", from which a row below builds a name that goes
  // on with an underscore.
  const std::string hash = mine.substr(std::string_view(".fitwell-").size(), 8);
  // A save's own temporary file has that name.
  std::vector<std::string> during;
  // The callback lists the folder while the temporary file exists beside the form, the only moment
  // its name can be seen.
  WriteTextFile(path, "form", [&] { during = FolderNames(); });
  ASSERT_EQ(during.size(), 2u);
  // A dot sorts before the "f" of form.json, so the temporary file is the first name. It is the
  // prefix followed by 12 characters.
  EXPECT_TRUE(during[0].starts_with(mine) && during[0].size() == mine.size() + 12) << during[0];

  enum class Kind { File, Folder, Link };
  const std::time_t now = std::time(nullptr);
  // An hour on either side of now is wide enough that the clock's resolution and the test's
  // running time cannot blur which files are older than the lock.
  const timespec long_ago{now - 3600, 0};
  const timespec later{now + 3600, 0};
  // The first two rows are true leftovers; the others each depart from them in a way that must
  // spare the file. Examples are a later time, a lock held, 11 or 13 characters after the prefix
  // in place of 12, or a hyphen among the 12.
  const struct {
    std::string name;
    Kind kind;
    timespec modified;
    bool held;  // a save in progress holds it locked
    bool removed;
  } cases[] = {
      {mine + "abcdefghijkl", Kind::File, long_ago, false, true},
      {mine + "XYZ012345678", Kind::File, long_ago, false, true},
      {mine + "abcdefghijkm", Kind::File, later, false, false},
      {mine + "abcdefghijkn", Kind::File, long_ago, true, false},
      {others + "abcdefghijkl", Kind::File, long_ago, false, false},
      {mine + "abcdefghijk", Kind::File, long_ago, false, false},
      {mine + "abcdefghijklm", Kind::File, long_ago, false, false},
      {mine + "abcdefghij-k", Kind::File, long_ago, false, false},
      {".fitwell-" + hash + "_abcdefghijkl", Kind::File, long_ago, false, false},
      {".fitwell-abcdefghijkl", Kind::File, long_ago, false, false},
      {"form.json" + mine + "abcdefghijkl", Kind::File, long_ago, false, false},
      {mine + "abcdefghijko", Kind::Folder, long_ago, false, false},
      {mine + "abcdefghijkp", Kind::Link, long_ago, false, false},
  };
  // Keeps the descriptors open past the loop, as a lock ends when its descriptor is closed.
  std::vector<int> holders;
  for (const auto& c : cases) {
    const auto at = folder_ / c.name;
    switch (c.kind) {
      case Kind::File:
        Put(at, "left by a save");
        break;
      case Kind::Folder:
        std::filesystem::create_directory(at);
        break;
      case Kind::Link:
        // Points at a file that is itself due to be removed, so the link may be left dangling and
        // must survive all the same.
        std::filesystem::create_symlink(folder_ / (mine + "abcdefghijkl"), at);
        break;
    }
    const timespec times[2] = {c.modified, c.modified};
    // Done after the file is written, as writing sets the time to now. AT_SYMLINK_NOFOLLOW stamps
    // the link itself and not the file it points to.
    ASSERT_EQ(utimensat(AT_FDCWD, at.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
    if (c.held) {
      holders.push_back(open(at.c_str(), O_RDONLY | O_CLOEXEC));
      ASSERT_EQ(flock(holders.back(), LOCK_EX), 0);
    }
  }
  { const LockedFile locked(path); }
  // Only now are the held files let go; closed any earlier, they would look like leftovers of a
  // killed save.
  for (const int holder : holders) close(holder);
  for (const auto& c : cases) {
    // symlink_status does not follow links, so a link whose target has gone still counts as
    // present.
    EXPECT_EQ(!std::filesystem::exists(std::filesystem::symlink_status(folder_ / c.name)),
              c.removed)
        << c.name;
  }
  EXPECT_EQ(Contents(path), "form");
}

// A file that cannot be opened is reported with the same exception type as bad content, so callers
// need to catch only one.
TEST_F(FormFileWriteTest, ReadingAMissingFileNamesIt) {
  const auto path = folder_ / "missing.json";
  try {
    ReadScenarioFile(path);
    ADD_FAILURE() << "read";
  } catch (const InvalidFileError& e) {
    EXPECT_THAT(e.what(), StartsWith(path.string() + ": cannot read: "));
  }
}

// Two members may not share a key: the name, or the name and index, compared without regard to
// letter case; nor may a name hold a full stop, which an array member's key uses.
TEST(FormFileMemberKeysTest, RepeatedKeysAreRefusedWhereTheyRepeat) {
  // The index is part of the key: "a" with 1 and "a" with 2 may stand together, as may "a" with
  // none and "a" with 1. The type is not part of it, so a Fitwell and a TextBox cannot both be
  // "x". "a.1" is refused for its full stop, which would make it look like the key of "a" with
  // index 1.
  const struct {
    const char* members;
    std::string error;  // empty: accepted
  } cases[] = {
      {R"({"type": "TextBox", "name": "a", "index": 1}, {"type": "TextBox", "name": "a", "index": 2})",
       ""},
      {R"({"type": "TextBox", "name": "a"}, {"type": "TextBox", "name": "a", "index": 1})", ""},
      {R"({"type": "TextBox", "name": "a", "index": 1}, {"type": "Label", "name": "A", "index": 1})",
       "bad.json: members[1].name: \"A\" with index 1 is already the key of members[0]"},
      {R"({"type": "TextBox", "name": "Text1"}, {"type": "TextBox", "name": "TEXT1"})",
       "bad.json: members[1].name: \"TEXT1\" is already the key of members[0]; names compare "
       "without regard to letter case"},
      {R"({"type": "Fitwell", "name": "Fitwell1"}, {"type": "Fitwell", "name": "Fitwell1"})",
       "bad.json: members[1].name: \"Fitwell1\" is already the key of members[0]"},
      {R"({"type": "Fitwell", "name": "x"}, {"type": "TextBox", "name": "x"})",
       "bad.json: members[1].name: \"x\" is already the key of members[0]"},
      {R"({"type": "TextBox", "name": "a", "index": 1}, {"type": "TextBox", "name": "a.1"})",
       "bad.json: members[1].name: \"a.1\": a name cannot hold a full stop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    const std::string text = Scenario(c.members);
    if (c.error.empty()) {
      EXPECT_NO_THROW(ParseScenario(text, "bad.json"));
    } else {
      // The error is placed at the later member and names the earlier one by its position.
      EXPECT_THAT(ErrorOf(text), StartsWith(c.error));
      // The writer refuses what the reader would.
      FormFile form;
      // The same pair is used whichever row is running: two names without an index that differ
      // only in letter case.
      form.members.push_back({.kind = MemberSpec::Kind::Control, .type = "TextBox", .name = "a"});
      form.members.push_back({.kind = MemberSpec::Kind::Control, .type = "TextBox", .name = "A"});
      EXPECT_THROW(FormFileText(form), InvalidFileError);
    }
  }
}

// The largest form supported: the first control holds the others and the Fitwell, which holds a
// rule for each control; every member has every key it may have.
FormFile LargestForm(std::int32_t controls) {
  // Members come out as the host form, then the controls, then the Fitwell, so control i is
  // members[i] and the Fitwell is members[controls + 1].
  FormFile form;
  form.form = {.name = "frmMain", .width = 9000, .height = 6000, .caption = "Main"};
  form.members.push_back({.kind = MemberSpec::Kind::HostForm, .type = "Form"});
  std::vector<BagEntry> bag;
  for (const char* key :
       {"Enabled", "EnforceFormSize", "UseCurrentFormSizeAsMin", "UseScreenSizeAsMax"}) {
    bag.push_back({key, kTrue});
  }
  for (const char* key : {"MinFormSizeX", "MinFormSizeY", "MaxFormSizeX", "MaxFormSizeY"}) {
    bag.push_back({key, std::int32_t{0}});
  }
  // The count stands ahead of the rule groups and equals the number of groups added below.
  bag.push_back({"ResizeObjectCount", controls});
  // Counts from 1, so the same number serves the control's name, its rule group and its position
  // among the members.
  for (std::int32_t i = 1; i <= controls; ++i) {
    const std::string name = "t" + std::to_string(i);
    // A container can be no member of a control array, nor be held by a member listed later.
    const bool first = i == 1;
    // For i = 1 this is a Frame "t1" without index or container; for i = 2 it is a TextBox "t2"
    // with index 1, held by t1.
    form.members.push_back({.kind = MemberSpec::Kind::Control,
                            .type = first ? "Frame" : "TextBox",
                            .name = name,
                            .index = first ? std::nullopt : std::optional<std::int32_t>(1),
                            .left = 1,
                            .top = 2,
                            .width = 3,
                            .height = 4,
                            .caption = "c",
                            .container = first ? std::nullopt : std::optional<std::string>("t1")});
    // The number is padded with zeros, as in 0007 and 0100, which the tests that search the
    // printed text for a name rely on.
    const std::string prefix = RuleGroupPrefix(i);
    for (const RuleField& field : kRuleFields) {
      // The object name is the control's key: "t1" for the first, "t2.1" for the second, whose
      // index is 1. The other fields get the integer 0, a single digit that a later test replaces
      // in the text.
      bag.push_back({prefix + std::string(field.name), field.value == RuleValue::ObjectName
                                                           ? BagValue(first ? name : name + ".1")
                                                           : BagValue(0)});
    }
  }
  // Listed last because its container, t1, has to come before it; its bag also makes it by far the
  // largest member.
  form.members.push_back({.kind = MemberSpec::Kind::Fitwell,
                          .type = "Fitwell",
                          .name = "Fitwell1",
                          .left = 0,
                          .top = 0,
                          .width = 480,
                          .height = 480,
                          .container = "t1",
                          .properties = std::move(bag)});
  return form;
}

// The save prints into the temporary file as it goes: a refusal found once megabytes of the text
// are there, at a value in the last entry or at text that is not UTF-8 (reported last), still
// leaves the old file as it was and nothing beside it.
TEST_F(FormFileWriteTest, ARefusalLateInALargeFormKeepsTheOldFile) {
  const auto path = folder_ / "form.json";
  Put(path, "old text\n");
  const std::int32_t controls = 3000;
  // With 3000 controls the Fitwell is members[3001], after the host form and the controls.
  const std::string last_entry = "members[" + std::to_string(controls + 1) + "].properties.";
  FormFile infinite = LargestForm(controls);
  // A reference into the form, so the change below lands in the form that is saved.
  BagEntries& infinite_bag = *infinite.members.back().properties;
  // The last entry belongs to rule 3000, so nearly the whole text has been printed before the
  // infinity is met.
  infinite_bag.SetValue(infinite_bag.size() - 1, std::numeric_limits<float>::infinity());
  FormFile not_utf8 = LargestForm(controls);
  BagEntries& not_utf8_bag = *not_utf8.members.back().properties;
  // The byte 0xff occurs nowhere in UTF-8. The string sits near the end of the bag, again behind
  // most of the text.
  not_utf8_bag.SetValue(not_utf8_bag.size() - 11, std::string("\xff"));
  // Holds pointers so that these large forms are not copied. The infinity is expected with its
  // full place, the bad byte only with its phrase.
  const std::vector<std::pair<const FormFile*, std::string>> cases = {
      {&infinite, last_entry + "3000LeftPercentageAmount: inf has no JSON number"},
      {&not_utf8, "invalid UTF-8 byte"}};
  for (const auto& [form, message] : cases) {
    try {
      WriteFormFile(path, *form);
      ADD_FAILURE() << "written: " << message;
    } catch (const InvalidFileError& e) {
      EXPECT_THAT(e.what(), StartsWith(path.string() + ": cannot write: "));
      EXPECT_THAT(e.what(), HasSubstr(message));
    }
    // Checked after each failure, so the second save starts from a file known to be intact.
    EXPECT_EQ(Contents(path), "old text\n");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"form.json"}));
  }
}

TEST(FormFileLimitsTest, TheLargestFormIsWrittenAndReadAndOneMoreIsRefused) {
  FormFile largest = LargestForm(kLargestFormControls);
  std::string text = FormFileText(largest);
  // Shows that the limit admits a form of exactly this size, not only smaller ones.
  EXPECT_EQ(ParseScenario(text, "largest.json").form_file, largest);

  // One value more than the largest form holds: a 0 after the last member.
  text.insert(text.rfind(']'), ", 0");
  EXPECT_THAT(ErrorOf(text), HasSubstr("bad.json: holds more than"));

  // A control more: the writer refuses it, as the reader would.
  largest.members.push_back(
      {.kind = MemberSpec::Kind::Control, .type = "TextBox", .name = "one_more"});
  try {
    FormFileText(largest);
    ADD_FAILURE() << "written";
  } catch (const InvalidFileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("holds more than"));
  }
}

// What the writer prints reads back as the same form and prints again as the same bytes, at
// every size; so does a file whose keys are in an order of its own.
TEST(FormFileRoundTripTest, WrittenFilesReadBackEqualAndWriteByteIdentical) {
  // From a form with a single rule, through a middle size, up to tens of thousands of controls, so
  // that small and large bags are both covered.
  for (const std::int32_t controls : {1, 300, 20000}) {
    SCOPED_TRACE(controls);
    const FormFile form = LargestForm(controls);
    const std::string text = FormFileText(form);
    const FormFile read = ParseScenario(text, "round.json").form_file;
    EXPECT_EQ(read, form);
    // Equal forms could still print differently, for instance in the order of keys; comparing the
    // bytes rules that out.
    EXPECT_EQ(FormFileText(read), text);
  }
  // Members come before the form and the screen, and a name before its type. The screen gives two
  // of its four keys and the form no window state, to show that defaults are not filled in. The
  // raw string leaves \t and \" as JSON escapes, and the accented letter has to come back
  // unescaped.
  const std::string own_order = R"({
  "members": [
    {
      "properties": {
        "Name": "tab\tand \"quote\" é",
        "Amount": 0.6666,
        "Whole": 100.0,
        "Count": -7
      },
      "name": "Fitwell1",
      "type": "Fitwell"
    },
    {
      "height": 1e+20,
      "caption": "",
      "type": "Label",
      "left": -0.5,
      "name": "lbl"
    }
  ],
  "form": {
    "width": 9000,
    "name": "frmMain",
    "height": 6000
  },
  "screen": {
    "twipsPerPixelY": 12,
    "width": 1920.5
  }
}
)";
  // A form that was read keeps the order of its file and its absent keys, whereas one built in
  // code is printed in the format's own order.
  EXPECT_EQ(FormFileText(ParseScenario(own_order, "own.json").form_file), own_order);
}

// A key given twice is found at the same place whether the object is searched by comparison or,
// being larger, through a table: in a bag and in any other object.
TEST(FormFileRepeatedKeyTest, AppearsTwiceOnEitherSideOfTheTableSize) {
  // Runs through the table threshold up to three times its size, so an error at the very point of
  // change cannot slip through.
  for (std::size_t size = 2; size <= 3 * kKeysComparedOneByOne; ++size) {
    // Repeats the first, a middle and the last key, as the first ones are seen before a table
    // exists.
    for (const std::size_t repeated : {std::size_t{0}, size / 2, size - 1}) {
      SCOPED_TRACE(testing::Message() << size << " keys, the last repeating key " << repeated);
      std::string keys;
      for (std::size_t i = 0; i < size; ++i) keys += "\"K" + std::to_string(i) + "\": 1, ";
      // For size 3 and repeated 1 the keys read K0, K1, K2, K1, the last with the value 2.
      keys += "\"K" + std::to_string(repeated) + "\": 2";
      const std::string place = "K" + std::to_string(repeated) + ": appears twice";
      EXPECT_EQ(ErrorOf(WithBag("{" + keys + "}")), "bad.json: members[0].properties." + place);
      // These keys are also unknown to a TextBox, so the repeat must be reported ahead of the
      // unknown key.
      EXPECT_EQ(ErrorOf(Scenario(R"({"type": "TextBox", "name": "T", )" + keys + "}")),
                "bad.json: members[0]." + place);
      // Without the repeat, the bag is read whole.
      keys.erase(keys.rfind(", "));
      // Cutting at the last comma leaves exactly the first size keys, all different, so the count
      // shows that none was lost or merged.
      EXPECT_EQ(ParseScenario(WithBag("{" + keys + "}"), "good.json")
                    .form_file.members[0]
                    .properties->size(),
                size);
    }
  }
}

// A rule group's names are searched near each other. Names of one number spelled with other
// leading zeros are different names, and a bag that crowds thousands of names into one group is
// still read and written whole, with the name given twice found, by the reader and the writer.
TEST(FormFileRepeatedKeyTest, NamesCrowdedIntoOneGroup) {
  std::vector<BagEntry> entries;
  // Gives 1Active, 01Active, 001Active and so on, which share the number 1 but must count as 40
  // names.
  for (std::size_t zeros = 0; zeros < 40; ++zeros) {
    entries.push_back({std::string(zeros, '0') + "1Active", kTrue});
  }
  // All 3000 names carry the number 7, far more than a group of rule fields, so a search that
  // expects small groups has to cope.
  for (std::int32_t i = 0; i < 3000; ++i) entries.push_back({"7Field" + std::to_string(i), i});
  const FormFile form{.form = {.name = "f", .width = 1, .height = 1},
                      .members = {{.kind = MemberSpec::Kind::Fitwell,
                                   .type = "Fitwell",
                                   .name = "Fitwell1",
                                   .properties = entries}}};
  const std::string text = FormFileText(form);
  EXPECT_EQ(ParseScenario(text, "good.json").form_file, form);

  std::string repeated = text;
  // Placed before the last name, so the repeat is neither next to the first 7Field1234 nor at the
  // end of the bag.
  repeated.insert(repeated.rfind("\"7Field2999\""), "\"7Field1234\": 5, ");
  EXPECT_EQ(ErrorOf(repeated), "bad.json: members[0].properties.7Field1234: appears twice");
  FormFile twice = form;
  // The spelling with two zeros is already among the 40 above, so this is a true repeat, while
  // 1Active and 01Active are not.
  twice.members[0].properties->push_back({"001Active", kFalse});
  try {
    FormFileText(twice);
    ADD_FAILURE() << "written";
  } catch (const InvalidFileError& e) {
    EXPECT_THAT(e.what(),
                HasSubstr("members[0].properties.001Active: the bag holds this name twice"));
  }
  // A bag read is known to hold no name twice and is not checked again when written, until a
  // name is added without a check.
  FormFile read = ParseScenario(text, "good.json").form_file;
  // An ASSERT, because the checks below mean nothing if the bag is not marked as distinct to begin
  // with.
  ASSERT_TRUE(read.members[0].properties->NamesDistinct());
  read.members[0].properties->push_back({"7Field0", 1});
  // Adding a name must drop the mark; were it kept, the writer would trust it and print 7Field0
  // twice.
  EXPECT_FALSE(read.members[0].properties->NamesDistinct());
  EXPECT_THROW(FormFileText(read), InvalidFileError);
}

// A fault deep in a large bag is reported at its exact place, and a name given twice anywhere in
// the bag comes before a bad value, as the format checks names first.
TEST(FormFileRepeatedKeyTest, AFaultDeepInALargeBagKeepsItsPlace) {
  const std::int32_t controls = 3000;
  const std::string text = FormFileText(LargestForm(controls));
  // The Fitwell comes after the host form and 3000 controls, which makes it members[3001].
  const std::string fitwell = "bad.json: members[" + std::to_string(controls + 1) + "].properties.";
  // Works on a copy of the text, so the faults of one check do not carry over to the next.
  const auto with = [&](const std::string& key, const std::string& value) {
    std::string changed = text;
    // The quotes and the colon make the match exact, so a key cannot be found inside a longer one.
    const std::string entry = "\"" + key + "\": ";
    const auto at = changed.find(entry);
    EXPECT_NE(at, std::string::npos);
    // Replaces one character, the whole of a value of 0, so it suits only entries printed with a
    // single digit. "2999MinTopTwips": 0 becomes "2999MinTopTwips": null.
    changed.replace(at + entry.size(), 1, value);
    return changed;
  };
  EXPECT_EQ(ErrorOf(with("2999MinTopTwips", "null")),
            fitwell + "2999MinTopTwips: expected true, false, a number or a string, found null");
  // What lies inside the refused array, even an object, must not shift the place or change the
  // message.
  EXPECT_EQ(ErrorOf(with("1234Active", "[[1], {\"a\": 2}]")),
            fitwell + "1234Active: expected true, false, a number or a string, found an array");
  // 2147483648 is one more than the largest 32-bit integer, 2147483647.
  EXPECT_EQ(ErrorOf(with("2500HeightResizeAction", "2147483648")),
            fitwell +
                "2500HeightResizeAction: expected an integer within the 32-bit range, found "
                "2147483648");
  // The null at rule 100 stands far ahead of the repeat added before rule 2999, yet the repeat has
  // to be the one reported. The reader therefore cannot stop at the first bad value it meets.
  std::string repeated = with("0100Active", "null");
  repeated.insert(repeated.find("\"2999Active\""), "\"0007MinTopTwips\": 1,\n");
  EXPECT_EQ(ErrorOf(repeated), fitwell + "0007MinTopTwips: appears twice");
}

}  // namespace
}  // namespace fitwell::cli
