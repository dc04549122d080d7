// The Win32 surface: a control placed on a form from its settings text, its rules reached by
// window and by name in the units a program asks for, its events, and its end with the form.

#include <fitwell/win32/FitwellWin32.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A rule that keeps txtName and widens it with the form, at least 100 pixels wide.
constexpr wchar_t kSettings[] =
    LR"({"Enabled": true, "EnforceFormSize": true, "UseCurrentFormSizeAsMin": false,
        "MinFormSizeX": 4500, "MinFormSizeY": 3000, "MaxFormSizeX": 12000, "MaxFormSizeY": 9000,
        "UseScreenSizeAsMax": false, "ResizeObjectCount": 1,
        "0001ObjectName": "txtName", "0001Active": true, "0001WidthResizeAction": 1,
        "0001HeightResizeAction": 0, "0001TopPositionAction": 0, "0001LeftPositionAction": 0,
        "0001MinimumWidthTwips": 1500, "0001MinimumHeightTwips": 0, "0001MinTopTwips": 0,
        "0001MinLeftTwips": 0, "0001UseCurrentWidth": false, "0001UseCurrentHeight": false,
        "0001UseCurrentTop": false, "0001UseCurrentLeft": false,
        "0001WidthPercentageAmount": 1.0, "0001HeightPercentageAmount": 1.0,
        "0001TopPercentageAmount": 1.0, "0001LeftPercentageAmount": 1.0})";

class FitwellWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = CreateWindowExW(0, L"#32770", L"Form", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    name_ =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 21, form_,
                        reinterpret_cast<HMENU>(1001), GetModuleHandleW(nullptr), nullptr);
    other_ = CreateWindowExW(0, L"BUTTON", L"Go", WS_CHILD | WS_VISIBLE, 220, 10, 60, 25, form_,
                             reinterpret_cast<HMENU>(1002), GetModuleHandleW(nullptr), nullptr);
  }
  void TearDown() override {
    if (IsWindow(form_)) DestroyWindow(form_);
  }

  HFITWELL Place(LPCWSTR settings) {
    const FITWELL_NAME names[] = {{1001, L"txtName"}};
    FITWELL_PLACEMENT placement{};
    placement.FormName = L"frmTest";
    placement.Names = names;
    placement.NameCount = 1;
    placement.Settings = settings;
    HFITWELL fitwell = nullptr;
    EXPECT_EQ(FitwellPlace(form_, &placement, &fitwell), S_OK);
    return fitwell;
  }

  HWND form_ = nullptr;
  HWND name_ = nullptr;
  HWND other_ = nullptr;
};

TEST_F(FitwellWin32Test, RulesAreReachedByWindowAndByNameInTheUnitAsked) {
  const HFITWELL fitwell = Place(kSettings);
  ASSERT_NE(fitwell, nullptr);
  EXPECT_EQ(FitwellOf(form_), fitwell);
  FITWELL_RULE rule{};
  ASSERT_EQ(FitwellGetRule(fitwell, name_, FITWELL_UNIT_PIXELS, &rule), S_OK);
  EXPECT_EQ(rule.Width.Action, FITWELL_WITH_FORM);
  EXPECT_EQ(rule.Width.Minimum, 100);
  ASSERT_EQ(FitwellGetRuleByName(fitwell, L"TXTNAME", FITWELL_UNIT_TWIPS, &rule), S_OK);
  EXPECT_EQ(rule.Width.Minimum, 1500);
  // The button had no rule in the settings; synchronisation gives it one under its identifier.
  ASSERT_EQ(FitwellGetRuleByName(fitwell, L"ID1002", FITWELL_UNIT_PIXELS, &rule), S_OK);
  EXPECT_EQ(rule.Left.Action, FITWELL_FIXED);
  EXPECT_EQ(FitwellGetRuleByName(fitwell, L"txtMissing", FITWELL_UNIT_PIXELS, &rule),
            HRESULT_FROM_WIN32(ERROR_NOT_FOUND));

  // Dialog units: a minimum read and given back unchanged keeps its twips.
  ASSERT_EQ(FitwellGetRule(fitwell, name_, FITWELL_UNIT_DIALOG, &rule), S_OK);
  EXPECT_GT(rule.Width.Minimum, 0);
  ASSERT_EQ(FitwellSetRule(fitwell, name_, FITWELL_UNIT_DIALOG, &rule), S_OK);
  ASSERT_EQ(FitwellGetRule(fitwell, name_, FITWELL_UNIT_TWIPS, &rule), S_OK);
  EXPECT_EQ(rule.Width.Minimum, 1500);

  rule.Left.Action = FITWELL_PERCENTAGE;
  rule.Left.Amount = 0.5f;
  rule.Left.Minimum = 20;
  ASSERT_EQ(FitwellSetRuleByName(fitwell, L"ID1002", FITWELL_UNIT_PIXELS, &rule), S_OK);
  ASSERT_EQ(FitwellGetRule(fitwell, other_, FITWELL_UNIT_TWIPS, &rule), S_OK);
  EXPECT_EQ(rule.Left.Action, FITWELL_PERCENTAGE);
  EXPECT_EQ(rule.Left.Minimum, 300);
}

TEST_F(FitwellWin32Test, TheFormFollowsItsRulesAndLimitsAndTheEventsReachTheProgram) {
  const HFITWELL fitwell = Place(kSettings);
  struct Seen {
    int before = 0;
    int resized = 0;
    bool cancel = false;
  } seen;
  FITWELL_EVENTS events{};
  events.BeforeResize = [](HFITWELL, void* context, BOOL* cancel) {
    auto& counts = *static_cast<Seen*>(context);
    ++counts.before;
    *cancel = counts.cancel ? TRUE : FALSE;
  };
  events.Resized = [](HFITWELL, void* context) { ++static_cast<Seen*>(context)->resized; };
  events.Context = &seen;
  ASSERT_EQ(FitwellSetEvents(fitwell, &events), S_OK);
  // Shown below its minimum of 300 by 200 pixels: brought within it once the showing is over.
  ShowWindow(form_, SW_SHOWNORMAL);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  RECT rect;
  GetWindowRect(form_, &rect);
  EXPECT_EQ(rect.right - rect.left, 400);
  SetWindowPos(form_, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(name_, &rect);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(seen.resized, seen.before);
  seen.cancel = true;
  const int resized = seen.resized;
  SetWindowPos(form_, nullptr, 0, 0, 450, 300, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(name_, &rect);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(seen.resized, resized);

  // Limits in pixels, held at once.
  const SIZE minimum{600, 400};
  ASSERT_EQ(FitwellSetFormLimits(fitwell, FITWELL_UNIT_PIXELS, &minimum, nullptr), S_OK);
  GetWindowRect(form_, &rect);
  EXPECT_EQ(rect.right - rect.left, 600);
  SIZE read{};
  ASSERT_EQ(FitwellGetFormLimits(fitwell, FITWELL_UNIT_TWIPS, &read, nullptr), S_OK);
  EXPECT_EQ(read.cx, 9000);
  EXPECT_TRUE(FitwellIsEnforcingFormSize(fitwell));
}

TEST_F(FitwellWin32Test, TheSettingsMayComeFromAnRcdataResource) {
  FITWELL_PLACEMENT placement{};
  const FITWELL_NAME names[] = {{1001, L"txtName"}};
  placement.Names = names;
  placement.NameCount = 1;
  placement.Module = GetModuleHandleW(nullptr);
  placement.Resource = L"RULES";
  HFITWELL fitwell = nullptr;
  ASSERT_EQ(FitwellPlace(form_, &placement, &fitwell), S_OK);
  FITWELL_RULE rule{};
  ASSERT_EQ(FitwellGetRule(fitwell, name_, FITWELL_UNIT_TWIPS, &rule), S_OK);
  EXPECT_EQ(rule.Width.Action, FITWELL_WITH_FORM);
  EXPECT_EQ(rule.Width.Minimum, 1500);
}

TEST_F(FitwellWin32Test, SettingsThatDoNotReadAreRefusedAndTheControlEndsWithItsForm) {
  FITWELL_PLACEMENT placement{};
  placement.Settings = L"{\"Enabled\": [1]}";
  HFITWELL fitwell = nullptr;
  EXPECT_EQ(FitwellPlace(form_, &placement, &fitwell), E_INVALIDARG);
  placement.Settings = L"{\"Enabled\": ";
  EXPECT_EQ(FitwellPlace(form_, &placement, &fitwell), E_INVALIDARG);
  placement.Settings = nullptr;
  placement.Module = GetModuleHandleW(nullptr);
  placement.Resource = L"NO_SUCH_RULES";
  EXPECT_TRUE(FAILED(FitwellPlace(form_, &placement, &fitwell)));
  EXPECT_EQ(FitwellOf(form_), nullptr);
  EXPECT_EQ(FitwellPlace(name_, nullptr, &fitwell), E_INVALIDARG);

  fitwell = Place(nullptr);
  EXPECT_EQ(FitwellPlace(form_, nullptr, nullptr), E_INVALIDARG);
  EXPECT_TRUE(FitwellIsEnabled(fitwell));
  DestroyWindow(form_);
  EXPECT_EQ(FitwellOf(form_), nullptr);
  FITWELL_RULE rule{};
  EXPECT_EQ(FitwellGetRuleByName(fitwell, L"txtName", FITWELL_UNIT_PIXELS, &rule), E_HANDLE);
}

}  // namespace
