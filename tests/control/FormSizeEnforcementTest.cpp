/*
 * Checks how the control keeps a running form's window between its size limits. Starting
 * enforcement converts the twip limits to pixels, writes them to the window's entry in the window
 * table and installs the size limit procedure; stopping clears the entry and puts the window's own
 * procedure back. The tests watch both sides, the installed procedure and the table entry. The
 * table outlives a single control and is shared by controls on the same form, so its indexes tell
 * whether an entry was reused or added.
 */
#include "ControlFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

namespace fitwell::control_test {
namespace {

using Limits = std::array<std::int32_t, 4>;  // minimum width, height; maximum width, height

class FormSizeEnforcementTest : public ControlFixture {
 protected:
  // Loads a control that enforces the form's size while the form runs.
  void LoadEnforcing(Twips min_x = 6000, Twips min_y = 4000, Twips max_x = 15360,
                     Twips max_y = 11520) {
    // No rules are stored, since only the window matters here. The writes below replace the
    // default limits and must come before loading, which starts enforcement at once.
    InMemoryPropertyBag bag = StoredControl({}, kTrue, kTrue);
    bag.Write("MinFormSizeX", min_x);
    bag.Write("MinFormSizeY", min_y);
    bag.Write("MaxFormSizeX", max_x);
    bag.Write("MaxFormSizeY", max_y);
    Load(bag);
  }

  bool Hooked() { return container.windows().InstalledProcedure(hwnd) == SizeLimitProcedure(); }
  // Compares with the window's own procedure, which is stricter than being not hooked: a third
  // procedure would fail both checks.
  bool Unhooked() {
    return container.windows().InstalledProcedure(hwnd) == container.windows().OwnProcedure(hwnd);
  }
  // -1 stands for no table at all. The first window hooked gets index 1.
  static std::int32_t LastHookIndex() {
    const Globals::WindowTable* table = Globals::CurrentWindowTable();
    return table == nullptr ? -1 : table->LastHookIndex();
  }
};

// Starting ----------------------------------------------------------------------------------------

// A drag of the border is held between the limits converted to pixels: 4000 / 15 = 266.67.
TEST_F(FormSizeEnforcementTest, LoadingWhileRunningHoldsTheDragBetweenTheLimitsInPixels) {
  LoadEnforcing();

  EXPECT_TRUE(Hooked());
  auto& windows = container.windows();
  // A request of 1 by 1 is raised to the minimum and one of 4000 by 4000 is cut to the maximum,
  // 15360 / 15 = 1024 by 11520 / 15 = 768.
  const POINT smallest = windows.TrackSize(hwnd, POINT{1, 1}, POINT{5000, 5000});
  const POINT largest = windows.TrackSize(hwnd, POINT{4000, 4000}, POINT{5000, 5000});
  EXPECT_EQ(smallest.x, 400);
  EXPECT_EQ(smallest.y, 267);
  EXPECT_EQ(largest.x, 1024);
  EXPECT_EQ(largest.y, 768);
}

struct PixelCase {
  float twips_per_pixel_x;
  float twips_per_pixel_y;
  Twips min_x, min_y, max_x, max_y;
  Limits pixels;
};

class PixelConversionTest : public FormSizeEnforcementTest,
                            public ::testing::WithParamInterface<PixelCase> {};

// Each limit is divided by its own axis' scale and rounded to the nearest pixel, halves to the
// even neighbour.
TEST_P(PixelConversionTest, ConvertsEachLimitByItsAxisScale) {
  const PixelCase& c = GetParam();
  // The scale must be set before loading, because the limits are converted when enforcement
  // starts.
  container.screen().twips_per_pixel_x = c.twips_per_pixel_x;
  container.screen().twips_per_pixel_y = c.twips_per_pixel_y;

  LoadEnforcing(c.min_x, c.min_y, c.max_x, c.max_y);

  EXPECT_EQ(EntryLimits(hwnd), c.pixels);
}

// At 12 twips per pixel, 30 gives 2.5 and rounds to 2, while 42 gives 3.5 and rounds to 4. The
// third case has minimums above the maximums and they are stored as they are, not swapped. In the
// last case a maximum of 0 stays 0.
INSTANTIATE_TEST_SUITE_P(
    Scales, PixelConversionTest,
    ::testing::Values(PixelCase{15, 15, 6000, 4000, 15360, 11520, {400, 267, 1024, 768}},
                      PixelCase{12, 12, 30, 30, 42, 42, {2, 2, 4, 4}},
                      PixelCase{12, 12, 42, 42, 30, 30, {4, 4, 2, 2}},
                      PixelCase{12, 3, 18, 900, 0, 0, {2, 300, 0, 0}}));

TEST_F(FormSizeEnforcementTest, ChangedLimitsApplyOnlyWhenEnforcementStartsAgain) {
  LoadEnforcing();

  control.SetMinFormSizeX(9000);
  control.SetMaxFormSizeY(6000);
  EXPECT_EQ(EntryLimits(hwnd), (Limits{400, 267, 1024, 768}));

  // Setting true over true starts enforcement again and converts the limits afresh: 9000 / 15 =
  // 600 and 6000 / 15 = 400. The window still has its entry, so that one is overwritten and the
  // last index stays 1.
  control.SetEnforceFormSize(kTrue);
  EXPECT_EQ(EntryLimits(hwnd), (Limits{600, 267, 1024, 400}));
  EXPECT_EQ(LastHookIndex(), 1);
  EXPECT_TRUE(Hooked());
}

TEST_F(FormSizeEnforcementTest, SettingTrueWhileDesignedStoresTrueAndHooksNothing) {
  Load(StoredControl({}), false);

  control.SetEnforceFormSize(kTrue);

  EXPECT_EQ(control.EnforceFormSize(), kTrue);
  EXPECT_TRUE(Unhooked());
  // Not even an empty table is created while the form is being designed.
  EXPECT_EQ(Globals::CurrentWindowTable(), nullptr);
}

// Stopping ----------------------------------------------------------------------------------------

TEST_F(FormSizeEnforcementTest, UnloadRestoresTheWindowsOwnProcedureAndTerminateFindsNothing) {
  LoadEnforcing();
  form->RaiseLoad();

  form->RaiseUnload();

  EXPECT_TRUE(Unhooked());
  EXPECT_EQ(EntryLimits(hwnd), std::nullopt);
  // The unload has already ended enforcement, so this second stop has no entry to clear and must
  // leave the window alone.
  control.Terminate();
  EXPECT_TRUE(Unhooked());
  // A cleared entry keeps its slot; the table does not shrink.
  EXPECT_EQ(LastHookIndex(), 1);
}

class EnforceFormSizeSetterTest : public FormSizeEnforcementTest,
                                  public ::testing::WithParamInterface<Boolean> {};

// Only exactly true (-1) starts enforcement; every other value stops it.
TEST_P(EnforceFormSizeSetterTest, AnyValueButTrueUnhooksAndTrueHooksAgainInANewEntry) {
  LoadEnforcing();

  control.SetEnforceFormSize(GetParam());

  // The value is kept as given, so a 1 reads back as 1 although it acts like false.
  EXPECT_EQ(control.EnforceFormSize(), GetParam());
  EXPECT_TRUE(Unhooked());
  EXPECT_EQ(EntryLimits(hwnd), std::nullopt);

  bool hooked_at_notification = false;
  // Records whether the hook was already in place when the container was told of the change, which
  // fixes the order inside the setter.
  container.on_property_changed = [&] { hooked_at_notification = Hooked(); };
  control.SetEnforceFormSize(kTrue);

  EXPECT_TRUE(Hooked());
  EXPECT_TRUE(hooked_at_notification);
  const Globals::WindowTable* table = Globals::CurrentWindowTable();
  ASSERT_NE(table, nullptr);
  // The checks below index the table directly, so the test stops if it is shorter.
  ASSERT_EQ(table->LastHookIndex(), 2);
  EXPECT_EQ(table->HookedWindows[1], 0);
  EXPECT_EQ(table->HookedWindows[2], hwnd);
}

INSTANTIATE_TEST_SUITE_P(Values, EnforceFormSizeSetterTest, ::testing::Values(kFalse, Boolean{1}));

// Two controls on one form ------------------------------------------------------------------------

TEST_F(FormSizeEnforcementTest, TwoControlsShareTheFormsEntry) {
  // Sharing the members and the windows makes both controls find the same form and the same window
  // handle; only the screen is separate.
  WatchedContainer second_container(container.shared_members(),
                                    std::make_shared<memory::InMemoryScreen>(),
                                    container.shared_windows());
  Fitwell second(second_container);
  LoadEnforcing(6000, 4000, 15360, 11520);
  InMemoryPropertyBag bag = StoredControl({}, kTrue, kTrue);
  bag.Write("MinFormSizeX", Twips{7500});
  second.ReadProperties(bag);

  EXPECT_EQ(LastHookIndex(), 1);
  // The control that starts last sets the limits for both: its minimum width is 7500 / 15 = 500.
  EXPECT_EQ(EntryLimits(hwnd), (Limits{500, 267, 1024, 768}));

  // The entry belongs to the window and not to one control, so the first to end removes it for
  // both, and the second then finds nothing to undo.
  control.Terminate();
  EXPECT_TRUE(Unhooked());
  EXPECT_EQ(EntryLimits(hwnd), std::nullopt);

  second.Terminate();
  EXPECT_TRUE(Unhooked());
  EXPECT_EQ(LastHookIndex(), 1);
}

}  // namespace
}  // namespace fitwell::control_test
