#include <fitwell/host/Failure.h>
#include <fitwell/memory/InMemoryWindowSystem.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fitwell::memory {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

// A procedure of ours whose answer shows that it ran and with which wparam.
WindowResult AnswerWParamPlusOne(WindowHandle, std::uint32_t, WindowParam wparam, WindowLParam) {
  return static_cast<WindowResult>(wparam) + 1;
}

WindowResult AnswerNothing(WindowHandle, std::uint32_t, WindowParam, WindowLParam) {
  return 0;
}

void AnswerTrackSizes(WindowLParam lparam, POINT min, POINT max) {
  auto& info = *reinterpret_cast<MINMAXINFO*>(lparam);
  info.ptMinTrackSize = min;
  info.ptMaxTrackSize = max;
}

WindowResult Limit200x100To400x300(WindowHandle, std::uint32_t message, WindowParam,
                                   WindowLParam lparam) {
  if (message == kWmGetMinMaxInfo) AnswerTrackSizes(lparam, {200, 100}, {400, 300});
  return 0;
}

WindowResult MinimumAboveMaximum(WindowHandle, std::uint32_t message, WindowParam,
                                 WindowLParam lparam) {
  if (message == kWmGetMinMaxInfo) AnswerTrackSizes(lparam, {500, 350}, {400, 300});
  return 0;
}

TEST(InMemoryWindowSystemTest, HandsOutHandlesAndIdentifiersInOrderOfFirstNeed) {
  InMemoryWindowSystem windows;
  const WindowHandle first = windows.NewWindow();
  const WindowProcId answer = windows.IdOf(&AnswerWParamPlusOne);
  const WindowHandle second = windows.NewWindow();

  EXPECT_EQ(first, 1001);
  EXPECT_EQ(second, 1002);
  EXPECT_EQ(windows.OwnProcedure(first), 1);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(windows.OwnProcedure(second), 3);
  EXPECT_EQ(windows.IdOf(&AnswerWParamPlusOne), 2);
  EXPECT_EQ(windows.IdOf(&AnswerNothing), 4);
  EXPECT_EQ(windows.IdOf(nullptr), 0);
  EXPECT_EQ(windows.InstalledProcedure(first), windows.OwnProcedure(first));
  EXPECT_EQ(windows.InstalledProcedure(second), windows.OwnProcedure(second));
}

TEST(InMemoryWindowSystemTest, SetWindowLongAInstallsAndReturnsTheReplacedProcedure) {
  InMemoryWindowSystem windows;
  const WindowHandle window = windows.NewWindow();
  const WindowProcId own = windows.OwnProcedure(window);
  const WindowProcId answer = windows.IdOf(&AnswerWParamPlusOne);

  EXPECT_EQ(windows.SetWindowLongA(window, kGwlWndProc, answer), own);
  EXPECT_EQ(windows.InstalledProcedure(window), answer);
  EXPECT_EQ(windows.SetWindowLongA(window, kGwlWndProc, own), answer);
  EXPECT_EQ(windows.InstalledProcedure(window), own);
  EXPECT_EQ(windows.OwnProcedure(window), own);
}

TEST(InMemoryWindowSystemTest, SetWindowLongAChangesNothingForAnUnknownWindowOrIndex) {
  InMemoryWindowSystem windows;
  const WindowHandle window = windows.NewWindow();
  const WindowProcId own = windows.OwnProcedure(window);
  const WindowProcId answer = windows.IdOf(&AnswerWParamPlusOne);
  constexpr std::int32_t kStyleIndex = -16;

  const struct {
    WindowHandle window;
    std::int32_t index;
  } cases[] = {{0, kGwlWndProc}, {window + 1, kGwlWndProc}, {window, kStyleIndex}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.window << ", index " << c.index);
    EXPECT_EQ(windows.SetWindowLongA(c.window, c.index, answer), 0);
    EXPECT_EQ(windows.InstalledProcedure(window), own);
    EXPECT_EQ(windows.InstalledProcedure(c.window), c.window == window ? own : 0);
  }
}

TEST(InMemoryWindowSystemTest, SendMessageReachesOnlyTheInstalledProcedure) {
  InMemoryWindowSystem windows;
  const WindowHandle window = windows.NewWindow();

  EXPECT_EQ(windows.SendWindowMessage(window, 0x0F, 7, 8), 0);
  windows.SetWindowLongA(window, kGwlWndProc, windows.IdOf(&AnswerWParamPlusOne));
  EXPECT_EQ(windows.SendWindowMessage(window, 0x10, 41, 0), 42);

  EXPECT_THAT(windows.OwnProcedureLog(window), ElementsAre(FieldsAre(window, 0x0Fu, 7u, 8)));
}

TEST(InMemoryWindowSystemTest, CallWindowProcADispatchesByIdentifier) {
  InMemoryWindowSystem windows;
  const WindowHandle first = windows.NewWindow();
  const WindowHandle second = windows.NewWindow();

  // A window's own procedure logs into its window's log, whichever handle it is called for.
  EXPECT_EQ(windows.CallWindowProcA(windows.OwnProcedure(first), second, 0x05, 1, 2), 0);
  EXPECT_EQ(windows.CallWindowProcA(windows.IdOf(&AnswerWParamPlusOne), first, 0x05, 9, 0), 10);

  EXPECT_THAT(windows.OwnProcedureLog(first), ElementsAre(FieldsAre(second, 0x05u, 1u, 2)));
  EXPECT_THAT(windows.OwnProcedureLog(second), IsEmpty());
  EXPECT_THROW(windows.CallWindowProcA(0, first, 0x05, 0, 0), Error);
  EXPECT_THROW(windows.CallWindowProcA(99, first, 0x05, 0, 0), Error);
}

TEST(InMemoryWindowSystemTest, AHandleOfNoWindowHasNoProceduresAndNoBorder) {
  InMemoryWindowSystem windows;
  const WindowHandle window = windows.NewWindow();
  const WindowHandle missing = window + 1;

  EXPECT_EQ(windows.InstalledProcedure(missing), 0);
  EXPECT_EQ(windows.OwnProcedure(missing), 0);
  EXPECT_EQ(windows.SendWindowMessage(missing, 0x0F, 0, 0), 0);
  EXPECT_THROW(windows.OwnProcedureLog(missing), Error);
  EXPECT_THROW(windows.TrackSize(missing, {100, 100}, {800, 600}), Error);
}

TEST(InMemoryWindowSystemTest, TrackSizeClampsIntoTheAnsweredTrackSizes) {
  const struct {
    const char* name;
    WindowProcedure procedure;  // null: the window's own procedure answers
    POINT asked;
    POINT expected;
  } cases[] = {
      {"default handling keeps the query's own bounds", nullptr, {-5, 900}, {0, 600}},
      {"below the minimum", &Limit200x100To400x300, {150, 50}, {200, 100}},
      {"within the limits", &Limit200x100To400x300, {250, 120}, {250, 120}},
      {"above the maximum", &Limit200x100To400x300, {450, 350}, {400, 300}},
      {"one axis each way", &Limit200x100To400x300, {450, 50}, {400, 100}},
      {"a minimum above the maximum wins", &MinimumAboveMaximum, {450, 320}, {500, 350}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InMemoryWindowSystem windows;
    const WindowHandle window = windows.NewWindow();
    if (c.procedure != nullptr) {
      windows.SetWindowLongA(window, kGwlWndProc, windows.IdOf(c.procedure));
    }

    const POINT size = windows.TrackSize(window, c.asked, {800, 600});

    EXPECT_EQ(size.x, c.expected.x);
    EXPECT_EQ(size.y, c.expected.y);
  }
}

}  // namespace
}  // namespace fitwell::memory
