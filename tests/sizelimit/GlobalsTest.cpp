#include <fitwell/host/Failure.h>
#include <fitwell/memory/InMemoryWindowSystem.h>
#include <fitwell/sizelimit/Globals.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <tuple>
#include <vector>

namespace fitwell {
namespace {

using memory::InMemoryWindowSystem;
using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

// One entry of the window table: handle, previous procedure, minimum width and height, maximum
// width and height.
using Row =
    std::tuple<WindowHandle, WindowProcId, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
// Entry 0 is always present and stays zero, so hooked windows start at index 1. The tests list it
// first in each expected table.
constexpr Row kClearedEntry{};

// Two ordinary messages that are not the size query, used to see what is passed on.
constexpr std::uint32_t kPaint = 0x0F;
constexpr std::uint32_t kClose = 0x10;

// The answer depends on the parameter, so getting 42 for 41 shows both that the parameter arrived
// and that the result came back.
WindowResult AnswerWParamPlusOne(WindowHandle, std::uint32_t, WindowParam wparam, WindowLParam) {
  return static_cast<WindowResult>(wparam) + 1;
}

// Raise throws, so this procedure never produces a result. Any value the sender sees comes from
// the procedure that called it.
WindowResult FailWithError(WindowHandle, std::uint32_t, WindowParam, WindowLParam) {
  Raise("the replaced procedure failed");
}

// Message parameters carry the structure as an integer. The receiver writes through it, so the
// structure must outlive the call.
WindowLParam PointerTo(MINMAXINFO& info) {
  return reinterpret_cast<WindowLParam>(&info);
}

class GlobalsTest : public testing::Test {
 protected:
  void SetUp() override { Globals::DropWindowTable(); }
  // Runs while the windows member still exists, so the table never outlasts the window system it
  // points to.
  void TearDown() override { Globals::DropWindowTable(); }

  // The table as rows, after checking that its six columns have one length.
  static std::vector<Row> Rows() {
    const Globals::WindowTable* table = Globals::CurrentWindowTable();
    if (table == nullptr) {
      ADD_FAILURE() << "no window table";
      return {};
    }
    const std::size_t count = table->HookedWindows.size();
    for (const std::size_t size : {table->PreviousWindowProcs.size(), table->MinTrackWidths.size(),
                                   table->MinTrackHeights.size(), table->MaxTrackWidths.size(),
                                   table->MaxTrackHeights.size()}) {
      if (size != count) {
        ADD_FAILURE() << "columns of " << count << " and " << size << " entries";
        return {};
      }
    }
    // The last index is one less than the length: 1 for a table with the zero entry and one
    // window.
    EXPECT_EQ(table->LastHookIndex(), static_cast<std::int32_t>(count) - 1);
    std::vector<Row> rows;
    for (std::size_t index = 0; index < count; ++index) {
      rows.emplace_back(table->HookedWindows[index], table->PreviousWindowProcs[index],
                        table->MinTrackWidths[index], table->MinTrackHeights[index],
                        table->MaxTrackWidths[index], table->MaxTrackHeights[index]);
    }
    return rows;
  }

  // The window system refers to procedures by id, so the function has to be translated before it
  // is compared with an installed procedure.
  WindowProcId SizeLimitId() { return windows.IdOf(&Globals::SizeLimitWindowProc); }

  InMemoryWindowSystem windows;
};

TEST_F(GlobalsTest, FirstHookCreatesTheTableAndSubclassesTheWindow) {
  const WindowHandle window = windows.NewWindow();
  const WindowProcId own = windows.OwnProcedure(window);
  ASSERT_EQ(Globals::CurrentWindowTable(), nullptr);

  Globals::HookWindow(windows, window, 400, 267, 1024, 768);

  EXPECT_THAT(Rows(), ElementsAre(kClearedEntry, Row{window, own, 400, 267, 1024, 768}));
  EXPECT_EQ(Globals::CurrentWindowTable()->windows, &windows);
  EXPECT_EQ(windows.InstalledProcedure(window), SizeLimitId());
}

TEST_F(GlobalsTest, HookingAgainTakesTheNewLimitsAndOneUnhookRestoresTheWindow) {
  const WindowHandle window = windows.NewWindow();
  const WindowProcId own = windows.OwnProcedure(window);

  Globals::HookWindow(windows, window, 400, 267, 1024, 768);
  Globals::HookWindow(windows, window, 100, 50, 300, 200);
  EXPECT_THAT(Rows(), ElementsAre(kClearedEntry, Row{window, own, 100, 50, 300, 200}));
  EXPECT_EQ(windows.TrackSize(window, {1000, 10}, {1920, 1080}).x, 300);

  Globals::UnhookWindow(windows, window);
  EXPECT_EQ(windows.InstalledProcedure(window), own);
  EXPECT_THAT(Rows(), ElementsAre(kClearedEntry, Row{0, 0, 100, 50, 300, 200}));

  Globals::UnhookWindow(windows, window);
  EXPECT_EQ(windows.InstalledProcedure(window), own);
  EXPECT_THAT(Rows(), ElementsAre(kClearedEntry, Row{0, 0, 100, 50, 300, 200}));
}

TEST_F(GlobalsTest, HookUnhookHookUsesANewEntry) {
  const WindowHandle window = windows.NewWindow();
  const WindowProcId own = windows.OwnProcedure(window);

  Globals::HookWindow(windows, window, 400, 267, 1024, 768);
  Globals::UnhookWindow(windows, window);
  Globals::HookWindow(windows, window, 100, 50, 300, 200);

  EXPECT_THAT(Rows(), ElementsAre(kClearedEntry, Row{0, 0, 400, 267, 1024, 768},
                                  Row{window, own, 100, 50, 300, 200}));
  EXPECT_EQ(windows.InstalledProcedure(window), SizeLimitId());
  EXPECT_EQ(windows.TrackSize(window, {1000, 10}, {1920, 1080}).x, 300);
}

TEST_F(GlobalsTest, UnhookingAWindowNotInTheTableChangesNothing) {
  const WindowHandle hooked = windows.NewWindow();
  const WindowHandle never_hooked = windows.NewWindow();

  Globals::UnhookWindow(windows, never_hooked);
  EXPECT_EQ(Globals::CurrentWindowTable(), nullptr);
  EXPECT_EQ(windows.InstalledProcedure(never_hooked), windows.OwnProcedure(never_hooked));

  Globals::HookWindow(windows, hooked, 400, 267, 1024, 768);
  const std::vector<Row> before = Rows();
  for (const WindowHandle window : {never_hooked, WindowHandle{0}}) {
    SCOPED_TRACE(window);
    Globals::UnhookWindow(windows, window);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(windows.InstalledProcedure(hooked), SizeLimitId());
    EXPECT_EQ(windows.InstalledProcedure(never_hooked), windows.OwnProcedure(never_hooked));
  }
}

TEST_F(GlobalsTest, ANullHandleNeverMatchesEntryZero) {
  const WindowHandle window = windows.NewWindow();
  Globals::HookWindow(windows, window, 400, 267, 1024, 768);
  Globals::UnhookWindow(windows, window);

  Globals::HookWindow(windows, 0, 100, 50, 300, 200);
  EXPECT_THAT(Rows(), ElementsAre(kClearedEntry, Row{0, 0, 400, 267, 1024, 768}));

  MINMAXINFO info{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
  Globals::SizeLimitWindowProc(0, kWmGetMinMaxInfo, 0, PointerTo(info));
  EXPECT_THAT(info.ptMinTrackSize, FieldsAre(7, 8));
  EXPECT_THAT(info.ptMaxTrackSize, FieldsAre(9, 10));
}

TEST_F(GlobalsTest, EachHookedWindowIsAnsweredWithItsOwnLimits) {
  const WindowHandle large = windows.NewWindow();
  const WindowHandle narrow = windows.NewWindow();
  const WindowHandle zero = windows.NewWindow();
  const WindowHandle unhooked = windows.NewWindow();
  Globals::HookWindow(windows, large, 400, 267, 1024, 768);
  Globals::HookWindow(windows, narrow, 100, 50, 300, 200);
  Globals::HookWindow(windows, zero, 0, 0, 0, 0);

  const struct {
    WindowHandle window;
    POINT asked;
    POINT expected;
  } cases[] = {
      {large, {2000, 100}, {1024, 267}},    {large, {10, 1000}, {400, 768}},
      {large, {500, 300}, {500, 300}},      {narrow, {2000, 100}, {300, 100}},
      {narrow, {10, 1000}, {100, 200}},     {zero, {500, 300}, {0, 0}},
      {unhooked, {2000, 100}, {1920, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "window " << c.window << " asked " << c.asked.x << "x" << c.asked.y);
    const POINT size = windows.TrackSize(c.window, c.asked, {1920, 1080});
    EXPECT_EQ(size.x, c.expected.x);
    EXPECT_EQ(size.y, c.expected.y);
  }
}

TEST_F(GlobalsTest, TheQueryWritesOnlyTheTrackSizes) {
  const WindowHandle window = windows.NewWindow();
  Globals::HookWindow(windows, window, 400, 267, 1024, 768);
  MINMAXINFO info{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};

  EXPECT_EQ(windows.SendWindowMessage(window, kWmGetMinMaxInfo, 0, PointerTo(info)), 0);

  EXPECT_THAT(info.ptReserved, FieldsAre(1, 2));
  EXPECT_THAT(info.ptMaxSize, FieldsAre(3, 4));
  EXPECT_THAT(info.ptMaxPosition, FieldsAre(5, 6));
  EXPECT_THAT(info.ptMinTrackSize, FieldsAre(400, 267));
  EXPECT_THAT(info.ptMaxTrackSize, FieldsAre(1024, 768));
}

TEST_F(GlobalsTest, OtherMessagesReachTheReplacedProcedureAndTheQueryNever) {
  const WindowHandle window = windows.NewWindow();
  Globals::HookWindow(windows, window, 400, 267, 1024, 768);
  MINMAXINFO info{};

  windows.SendWindowMessage(window, kPaint, 7, 8);
  windows.SendWindowMessage(window, kWmGetMinMaxInfo, 0, PointerTo(info));
  windows.TrackSize(window, {500, 300}, {1920, 1080});
  windows.SendWindowMessage(window, kClose, 9, 10);

  EXPECT_THAT(windows.OwnProcedureLog(window),
              ElementsAre(FieldsAre(window, kPaint, 7u, 8), FieldsAre(window, kClose, 9u, 10)));
}

TEST_F(GlobalsTest, AWindowSubclassedBeforeGetsItsProcedureAndAnswersBack) {
  const WindowHandle window = windows.NewWindow();
  const WindowProcId earlier = windows.IdOf(&AnswerWParamPlusOne);
  windows.SetWindowLongA(window, kGwlWndProc, earlier);

  Globals::HookWindow(windows, window, 400, 267, 1024, 768);
  EXPECT_EQ(windows.SendWindowMessage(window, kClose, 41, 0), 42);

  Globals::UnhookWindow(windows, window);
  EXPECT_EQ(windows.InstalledProcedure(window), earlier);
}

TEST_F(GlobalsTest, AFailureOfTheReplacedProcedureIsAnsweredWithZero) {
  const WindowHandle window = windows.NewWindow();
  windows.SetWindowLongA(window, kGwlWndProc, windows.IdOf(&FailWithError));
  Globals::HookWindow(windows, window, 400, 267, 1024, 768);

  WindowResult result = -1;
  EXPECT_NO_THROW(result = windows.SendWindowMessage(window, kClose, 41, 0));
  EXPECT_EQ(result, 0);
}

TEST_F(GlobalsTest, AWindowWithoutAnEntryIsNeitherAnsweredNorPassedOn) {
  const WindowHandle window = windows.NewWindow();
  Globals::HookWindow(windows, window, 400, 267, 1024, 768);
  Globals::UnhookWindow(windows, window);
  MINMAXINFO info{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};

  Globals::SizeLimitWindowProc(window, kWmGetMinMaxInfo, 0, PointerTo(info));
  EXPECT_EQ(Globals::SizeLimitWindowProc(window, kClose, 41, 0), 0);

  EXPECT_THAT(info.ptMinTrackSize, FieldsAre(7, 8));
  EXPECT_THAT(info.ptMaxTrackSize, FieldsAre(9, 10));
  EXPECT_THAT(windows.OwnProcedureLog(window), IsEmpty());
}

TEST_F(GlobalsTest, ASecondThreadStartsWithoutATable) {
  const WindowHandle window = windows.NewWindow();
  Globals::HookWindow(windows, window, 400, 267, 1024, 768);
  const std::vector<Row> before = Rows();

  bool had_table = true;
  WindowResult answer = -1;
  std::vector<Row> rows_there;
  Row expected_there;
  std::thread([&] {
    had_table = Globals::CurrentWindowTable() != nullptr;
    answer = Globals::SizeLimitWindowProc(window, kClose, 41, 0);
    InMemoryWindowSystem windows_there;
    const WindowHandle window_there = windows_there.NewWindow();
    Globals::HookWindow(windows_there, window_there, 100, 50, 300, 200);
    rows_there = Rows();
    expected_there = Row{window_there, windows_there.OwnProcedure(window_there), 100, 50, 300, 200};
  }).join();

  EXPECT_FALSE(had_table);
  EXPECT_EQ(answer, 0);
  EXPECT_THAT(windows.OwnProcedureLog(window), IsEmpty());
  EXPECT_THAT(rows_there, ElementsAre(kClearedEntry, expected_there));
  EXPECT_EQ(Rows(), before);
}

}  // namespace
}  // namespace fitwell
