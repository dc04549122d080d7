#include <fitwell/design/RuleSuggester.h>
#include <fitwell/host/Conversions.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fitwell::design {
namespace {

struct Control {
  const char* type;
  const char* name;
  Place place;
  const char* container = "";
  std::optional<std::int32_t> page;
  // Left, Top, Width, Height: "-" fixed, "1" the whole change, or the percentage followed.
  const char* expected = "- - - -";
};

struct SuggestCase {
  const char* form;
  Twips width;
  Twips height;
  std::vector<Control> controls;
};

std::string Code(const SuggestedRule& rule) {
  std::string code;
  for (const SuggestedAxis& axis : rule) {
    if (!code.empty()) code += ' ';
    code += axis.action == 0   ? std::string("-")
            : axis.action == 1 ? std::string("1")
                               : FloatText(axis.amount * 100);
  }
  return code;
}

std::vector<SuggestMember> MembersOf(const SuggestCase& form) {
  std::vector<SuggestMember> members;
  for (const Control& control : form.controls) {
    members.push_back({.key = control.name,
                       .kind = KindOfType(control.type, control.place.height),
                       .place = control.place,
                       .container = control.container,
                       .page = control.page});
  }
  return members;
}

// The rules a designer gives each form.
const std::vector<SuggestCase> kForms = {
    {"login dialog",
     4800,
     2800,
     {{"Label", "lblUser", {120, 240, 1200, 285}},
      {"TextBox", "txtUser", {1440, 200, 3100, 315}, "", {}, "- - 1 -"},
      {"Label", "lblPassword", {120, 720, 1200, 285}},
      {"TextBox", "txtPassword", {1440, 680, 3100, 315}, "", {}, "- - 1 -"},
      {"CheckBox", "chkRemember", {1440, 1160, 2400, 285}},
      {"CommandButton", "cmdOK", {2160, 1860, 1140, 375}, "", {}, "1 1 - -"},
      {"CommandButton", "cmdCancel", {3420, 1860, 1140, 375}, "", {}, "1 1 - -"}}},
    {"list beside details",
     9600,
     6000,
     {{"ListBox", "lstItems", {120, 120, 3000, 4920}, "", {}, "- - 33.33 1"},
      {"Frame", "fraDetails", {3240, 120, 6120, 4920}, "", {}, "33.33 - 66.66 1"},
      {"TextBox", "txtTitle", {120, 300, 5880, 315}, "fraDetails", {}, "- - 66.66 -"},
      {"Label", "lblStatus", {120, 5160, 4000, 285}, "", {}, "- 1 - -"},
      {"CommandButton", "cmdClose", {8220, 5100, 1140, 375}, "", {}, "1 1 - -"}}},
    {"main window with a tab widget",
     7800,
     5400,
     {{"Frame", "fraCustomer", {120, 120, 7560, 1260}, "", {}, "- - 1 -"},
      {"Label", "lblName", {150, 360, 900, 300}, "fraCustomer"},
      {"TextBox", "txtName", {1140, 330, 6270, 330}, "fraCustomer", {}, "- - 1 -"},
      {"QTabWidget", "tabOrder", {120, 1500, 7560, 2400}, "", {}, "- - 1 1"},
      {"ListBox", "lstItems", {90, 90, 7290, 1740}, "tabOrder", 0, "- - 1 1"},
      {"TextBox", "txtNotes", {90, 90, 7290, 1740}, "tabOrder", 1, "- - 1 1"},
      {"CommandButton", "cmdOK", {5220, 4020, 1170, 390}, "", {}, "1 1 - -"},
      {"CommandButton", "cmdCancel", {6510, 4020, 1170, 390}, "", {}, "1 1 - -"}}},
    {"buttons in a bottom-right row",
     6000,
     4000,
     {{"Label", "lblMessage", {240, 240, 5400, 1200}},
      {"CommandButton", "cmdYes", {2280, 3000, 1080, 375}, "", {}, "1 1 - -"},
      {"CommandButton", "cmdNo", {3480, 3000, 1080, 375}, "", {}, "1 1 - -"},
      {"CommandButton", "cmdHelp", {4680, 3000, 1080, 375}, "", {}, "1 1 - -"}}},
    {"two columns of labels and boxes",
     9000,
     2400,
     {{"Label", "lblFirst", {120, 240, 1000, 285}},
      {"TextBox", "txtFirst", {1200, 200, 3000, 315}, "", {}, "- - 50 -"},
      {"Label", "lblLast", {4440, 240, 1000, 285}, "", {}, "50 - - -"},
      {"TextBox", "txtLast", {5520, 200, 3240, 315}, "", {}, "50 - 50 -"},
      {"Label", "lblCity", {120, 720, 1000, 285}},
      {"ComboBox", "cmbCity", {1200, 680, 7560, 315}, "", {}, "- - 1 -"}}},
    {"a group box that grows",
     6000,
     5000,
     {{"QGroupBox", "grpFiles", {120, 120, 5640, 3600}, "", {}, "- - 1 1"},
      {"QListWidget", "lstFiles", {120, 300, 5400, 3180}, "grpFiles", {}, "- - 1 1"},
      {"QCheckBox", "chkHidden", {120, 3840, 2400, 285}, "", {}, "- 1 - -"},
      {"QPushButton", "btnClose", {4620, 3900, 1140, 375}, "", {}, "1 1 - -"}}},
};

TEST(RuleSuggesterTest, SuggestsTheRulesADesignerGives) {
  for (const SuggestCase& form : kForms) {
    const std::vector<SuggestMember> members = MembersOf(form);
    const SuggestedForm suggested = SuggestRules(members, form.width, form.height);
    ASSERT_EQ(suggested.rules.size(), form.controls.size());
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
      EXPECT_EQ(Code(suggested.rules[i]), form.controls[i].expected)
          << form.form << ": " << form.controls[i].name;
    }
    EXPECT_LT(suggested.minimum_width, form.width) << form.form;
    EXPECT_LE(suggested.minimum_height, form.height) << form.form;
  }
}

// A moving or growing axis is held no sooner than at the form's minimum: its minimum is its
// value there, which keeps it inside the form and clear of the others; a fixed one is a new
// rule's, with the amount OK stores.
TEST(RuleSuggesterTest, MinimumsAreTheValuesAtTheMinimumFormSize) {
  const SuggestCase& login = kForms.front();
  const SuggestedForm suggested = SuggestRules(MembersOf(login), login.width, login.height);
  const Twips shrink_x = login.width - suggested.minimum_width;
  const Twips shrink_y = login.height - suggested.minimum_height;
  ASSERT_GT(shrink_x, 0);
  ASSERT_GT(shrink_y, 0);
  const SuggestedRule& ok = suggested.rules[5];
  EXPECT_EQ(ok[0], (SuggestedAxis{1, 1.0f, 2160 - shrink_x, false}));
  EXPECT_EQ(ok[1], (SuggestedAxis{1, 1.0f, 1860 - shrink_y, false}));
  EXPECT_EQ(ok[2], (SuggestedAxis{0, 1.0f, 1140, true}));
  // cmdOK stops where the password box's row would meet it.
  EXPECT_GE(1860 - shrink_y, 680 + 315);
  const SuggestedRule& user = suggested.rules[1];
  EXPECT_EQ(user[2], (SuggestedAxis{1, 1.0f, 3100 - shrink_x, false}));
  // The box keeps its usable width, and the buttons stay clear of the labels beside them.
  EXPECT_GE(3100 - shrink_x, 1440);
}

// The form is as small as the controls allow: the buttons of a row at the right meet the label
// on their left no sooner than the minimum, on whole pixels of 15 twips.
TEST(RuleSuggesterTest, MinimumFormSizeIsTheSmallestCleanOne) {
  const std::vector<SuggestMember> members = {
      {.key = "lblName", .kind = MemberKind::KeepsSize, .place = {120, 120, 1500, 300}},
      {.key = "cmdGo", .kind = MemberKind::KeepsSize, .place = {3000, 120, 1000, 300}}};
  const SuggestedForm suggested = SuggestRules(members, 4200, 1000, 15, 15);
  EXPECT_EQ(Code(suggested.rules[1]), "1 - - -");
  // cmdGo may move left by 3000 - 1620 = 1380 twips: the form by 92 whole pixels.
  EXPECT_EQ(suggested.minimum_width, 4200 - 1380);
  EXPECT_EQ(suggested.minimum_width % 15, 0);
  EXPECT_EQ(suggested.minimum_height, 1000);
}

// A kept rule is laid out as it is: a box kept at a fixed width leaves the growth to nothing
// else, and the control after it stays out of its way.
TEST(RuleSuggesterTest, KeptRulesStayAndTheOthersFollowThem) {
  std::vector<SuggestMember> members = MembersOf(kForms[4]);
  SuggestedRule kept = NewRuleValues(members[5].place);
  kept[2] = {.action = 2, .amount = 0.5f, .minimum = 3000, .use_current = false};
  members[5].kept = kept;
  const SuggestedForm suggested = SuggestRules(members, kForms[4].width, kForms[4].height);
  EXPECT_EQ(suggested.rules[5], kept);
  EXPECT_EQ(Code(suggested.rules[1]), "- - 50 -");
}

// A control of no width in the login dialog's row of buttons: the row is laid out pair by pair,
// to the same rules, the spacer moving with the buttons it lies in line with. Its width is a
// finding at every size, so the form keeps its design size.
TEST(RuleSuggesterTest, ControlOfNoWidthIsLaidOutWithTheOthers) {
  const SuggestCase& login = kForms.front();
  std::vector<SuggestMember> members = MembersOf(login);
  members.insert(
      members.begin() + 5,
      {.key = "lblSpacer", .kind = MemberKind::KeepsSize, .place = {1980, 1860, 0, 375}});
  const SuggestedForm suggested = SuggestRules(members, login.width, login.height);
  ASSERT_EQ(suggested.rules.size(), members.size());
  EXPECT_EQ(Code(suggested.rules[5]), "1 1 - -");
  for (std::size_t i = 0; i < login.controls.size(); ++i) {
    const std::size_t at = i < 5 ? i : i + 1;
    EXPECT_EQ(Code(suggested.rules[at]), login.controls[i].expected) << login.controls[i].name;
  }
  EXPECT_EQ(suggested.minimum_width, login.width);
  EXPECT_EQ(suggested.minimum_height, login.height);
}

// A row of thousands of controls side by side: the box at its start grows, and every button
// after it, in a line of like ones that ends at the right edge, moves by the whole change.
TEST(RuleSuggesterTest, LongRowOfButtonsMovesBehindTheGrowingBox) {
  constexpr std::int32_t kButtons = 3000;
  constexpr Twips kFirstButton = 3240;
  constexpr Twips kStep = 360;
  std::vector<SuggestMember> members = {
      {.key = "txtFind", .kind = MemberKind::SingleLine, .place = {120, 120, 3000, 315}}};
  for (std::int32_t b = 0; b < kButtons; ++b) {
    // Every other button a little lower: the row is one however its members lie across it.
    members.push_back({.key = "cmdTool" + std::to_string(b),
                       .kind = MemberKind::KeepsSize,
                       .place = {kFirstButton + b * kStep, 120 + (b % 2) * 30, 300, 315}});
  }
  const Twips width = kFirstButton + kButtons * kStep + 120;
  const SuggestedForm suggested = SuggestRules(members, width, 1200);
  EXPECT_EQ(Code(suggested.rules[0]), "- - 1 -");
  for (std::size_t i = 1; i < members.size(); ++i) {
    ASSERT_EQ(Code(suggested.rules[i]), "1 - - -") << members[i].key;
  }
  // The box shrinks to its usable width, and the buttons keep their places behind it.
  EXPECT_EQ(suggested.minimum_width, width - (3000 - 1440));
}

TEST(RuleSuggesterTest, KindsOfTypes) {
  EXPECT_EQ(KindOfType("CommandButton", 375), MemberKind::KeepsSize);
  EXPECT_EQ(KindOfType("QLabel", 300), MemberKind::KeepsSize);
  EXPECT_EQ(KindOfType("Timer", 0), MemberKind::KeepsSize);
  EXPECT_EQ(KindOfType("textbox", 315), MemberKind::SingleLine);
  EXPECT_EQ(KindOfType("TextBox", 1740), MemberKind::Growing);
  EXPECT_EQ(KindOfType("QLineEdit", 315), MemberKind::SingleLine);
  EXPECT_EQ(KindOfType("QTreeView", 315), MemberKind::Growing);
  EXPECT_EQ(KindOfType("Frame", 315), MemberKind::Container);
  EXPECT_EQ(KindOfType("QTabWidget", 315), MemberKind::Container);
}

}  // namespace
}  // namespace fitwell::design
