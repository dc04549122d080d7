/*
 * Checks how the engine turns reported sizes and positions into stored records. For each case a
 * fresh engine is given one form record and one control record, a list of calls runs against it in
 * order, and then both records are compared whole, so a call that touches the wrong record shows
 * up too. A report replaces the current values and sets the change to current minus last known.
 * The last known values stay as they are until a pass through Resize moves them up.
 */
#include <fitwell/engine/DezazeDeposition.h>

#include "../support/RecordFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace fitwell {
namespace {

using support::FieldsOf;
using support::RecordFields;

using Call = std::function<void(DezazeDeposition&)>;

// The records a capture of Form1 (9000 by 6000) with Text1 at Left 120, Top 240, Width 1500,
// Height 375 makes; each case then records and compares both records whole.
constexpr RecordFields kForm{.last_known_width = 9000,
                             .last_known_height = 6000,
                             .current_width = 9000,
                             .current_height = 6000};
// The control's current values and changes are left out and so expected as 0, because nothing has
// been reported for it yet.
constexpr RecordFields kText{.last_known_width = 1500,
                             .last_known_height = 375,
                             .last_known_top = 240,
                             .last_known_left = 120};

// A pass that is given no rules still ends by taking 8000 as the form's last known width, so
// reporting 8000 again afterwards gives a change of 0.
TEST(ChangeRecordingTest, RecordsTheNewValuesAndTheChangeSinceTheLastPass) {
  constexpr Twips kMax = std::numeric_limits<Twips>::max();
  constexpr Twips kMin = std::numeric_limits<Twips>::min();
  struct Case {
    const char* what;
    // Run in order on one engine, so a later call meets the record as the earlier ones left it.
    std::vector<Call> calls;
    RecordFields form;
    RecordFields text;
  };
  // Positions are passed as top, then left: 300 and 450 give changes of 300 - 240 = 60 and 450 -
  // 120 = 330. Reports without a pass between them count from the same last known value, so widths
  // of 2000 and then 1000 leave 1000 - 1500 = -500, not -1000. In the overflow case kMin + 100 -
  // 9000 does not fit into Twips, so the width change is 0 while the new width itself is kept.
  const Case cases[] = {
      {"the form narrows",
       {[](DezazeDeposition& e) { e.FormChangedSize("Form1", 7000, 6000); }},
       {.last_known_width = 9000,
        .last_known_height = 6000,
        .current_width = 7000,
        .current_height = 6000,
        .width_change = -2000},
       kText},
      {"the form's name is matched without regard to case",
       {[](DezazeDeposition& e) { e.FormChangedSize("FORM1", 9500, 5000); }},
       {.last_known_width = 9000,
        .last_known_height = 6000,
        .current_width = 9500,
        .current_height = 5000,
        .height_change = -1000,
        .width_change = 500},
       kText},
      {"a second recording before a pass replaces the first",
       {[](DezazeDeposition& e) { e.FormChangedSize("Form1", 7000, 6000); },
        [](DezazeDeposition& e) { e.FormChangedSize("Form1", 8000, 6000); }},
       {.last_known_width = 9000,
        .last_known_height = 6000,
        .current_width = 8000,
        .current_height = 6000,
        .width_change = -1000},
       kText},
      {"after a pass the change is measured from the size it ended at",
       {[](DezazeDeposition& e) { e.FormChangedSize("Form1", 8000, 6000); },
        [](DezazeDeposition& e) { e.Resize(nullptr, "Form1"); },
        [](DezazeDeposition& e) { e.FormChangedSize("Form1", 8000, 6000); }},
       {.last_known_width = 8000,
        .last_known_height = 6000,
        .current_width = 8000,
        .current_height = 6000},
       kText},
      {"a control moves",
       {[](DezazeDeposition& e) { e.ControlChangedPosition("Text1", 300, 450); }},
       kForm,
       {.last_known_width = 1500,
        .last_known_height = 375,
        .last_known_top = 240,
        .last_known_left = 120,
        .current_left = 450,
        .current_top = 300,
        .top_change = 60,
        .left_change = 330}},
      {"a control is sized twice",
       {[](DezazeDeposition& e) { e.ControlChangedSize("text1", 2000, 400); },
        [](DezazeDeposition& e) { e.ControlChangedSize("Text1", 1000, 375); }},
       kForm,
       {.last_known_width = 1500,
        .last_known_height = 375,
        .last_known_top = 240,
        .last_known_left = 120,
        .current_width = 1000,
        .current_height = 375,
        .width_change = -500}},
      {"names without a record change nothing",
       {[](DezazeDeposition& e) { e.FormChangedSize("Form2", 7000, 5000); },
        [](DezazeDeposition& e) { e.ControlChangedSize("Text2", 7000, 5000); },
        [](DezazeDeposition& e) { e.ControlChangedPosition("Text2", 7000, 5000); },
        [](DezazeDeposition& e) { e.ControlChangedPosition("", 7000, 5000); }},
       kForm,
       kText},
      {"a change beyond 32 bits is stored as 0; the other axis still counts",
       {[](DezazeDeposition& e) { e.FormChangedSize("Form1", kMin + 100, 5000); },
        [](DezazeDeposition& e) { e.ControlChangedPosition("Text1", kMin + 100, kMax); }},
       {.last_known_width = 9000,
        .last_known_height = 6000,
        .current_width = kMin + 100,
        .current_height = 5000,
        .height_change = -1000},
       {.last_known_width = 1500,
        .last_known_height = 375,
        .last_known_top = 240,
        .last_known_left = 120,
        .current_left = kMax,
        .current_top = kMin + 100,
        .left_change = kMax - 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DezazeDeposition engine;
    const auto& records = engine.ControlSizePositions();
    // The last known values come first, as width, height, top and left; the final pair is the
    // current width and height.
    records->Add("Form1", 9000, 6000, 0, 0, 0, 0, 9000, 6000);
    records->Add("Text1", 1500, 375, 240, 120, 0, 0, 0, 0);

    for (const Call& call : c.calls) call(engine);

    EXPECT_EQ(FieldsOf(*records->Item("Form1")), c.form);
    EXPECT_EQ(FieldsOf(*records->Item("Text1")), c.text);
    // A report for an unknown or empty name must not add a record, which the two comparisons above
    // would not notice.
    EXPECT_EQ(records->Count(), 2);
  }
}

}  // namespace
}  // namespace fitwell
