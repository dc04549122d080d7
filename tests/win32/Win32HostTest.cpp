// The host over real windows, under Wine's null graphics driver: the members a form's windows
// give, their lengths, subclassing and its undoing, the tracking-size answer, the first showing
// within the limits and the one batch of moves a pass makes.

#include <fitwell/control/Fitwell.h>
#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/sizelimit/Globals.h>
#include <fitwell/win32/Win32Container.h>
#include <fitwell/win32/Win32WindowSystem.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fitwell::win32 {
namespace {

WindowHandle Handle(HWND window) {
  return reinterpret_cast<WindowHandle>(window);
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

HWND Child(HWND parent, const wchar_t* type, DWORD style, int id, int x, int y, int width,
           int height) {
  return CreateWindowExW(0, type, L"", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

// The number of each message a window's procedure received.
std::map<HWND, std::map<UINT, int>> received;

LRESULT CALLBACK Counting(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                          DWORD_PTR) {
  ++received[window][message];
  return DefSubclassProc(window, message, wparam, lparam);
}

class Win32HostTest : public ::testing::Test {
 protected:
  // A form of 600 by 400 outer pixels (9000 by 6000 twips at 15 twips a pixel).
  void SetUp() override {
    form_ = CreateWindowExW(0, L"#32770", L"Form", WS_OVERLAPPEDWINDOW, 10, 20, 600, 400, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(form_, nullptr);
  }
  void TearDown() override {
    control_.reset();
    container_.reset();
    if (IsWindow(form_)) DestroyWindow(form_);
    Pump();
    Globals::DropWindowTable();
  }

  // A control placed on the form as a new one, its limits given in twips, enforcing them.
  Fitwell& Place(Twips min_x, Twips min_y, Twips max_x, Twips max_y) {
    container_ =
        std::make_unique<Win32Container>(Win32FormSite::Of(Handle(form_), "frmTest"), true);
    control_ = dispatch::CreateObject(dispatch::kFitwellProgId, *container_).control;
    control_->InitProperties();
    memory::InMemoryPropertyBag placed;
    control_->WriteProperties(placed);
    control_->ReadProperties(placed);
    control_->UpdateRuleList(true);
    control_->SetMinFormSizeX(min_x);
    control_->SetMinFormSizeY(min_y);
    control_->SetMaxFormSizeX(max_x);
    control_->SetMaxFormSizeY(max_y);
    control_->SetEnforceFormSize(true);
    return *control_;
  }

  HWND form_ = nullptr;
  std::unique_ptr<Win32Container> container_;
  std::shared_ptr<Fitwell> control_;
};

TEST_F(Win32HostTest, MembersAreTheFormThenItsChildWindowsAtAnyDepth) {
  const HWND edit = Child(form_, L"EDIT", WS_BORDER, 1001, 8, 10, 200, 21);
  Child(form_, L"STATIC", 0, -1, 8, 40, 100, 20);  // a label without an identifier
  const HWND frame = Child(form_, L"BUTTON", BS_GROUPBOX, 1002, 20, 60, 300, 200);
  const HWND inner = Child(frame, L"BUTTON", BS_AUTOCHECKBOX, 1003, 12, 24, 120, 20);
  Child(form_, L"COMBOBOX", CBS_DROPDOWN, 1004, 8, 280, 150, 100);
  const HWND ok = Child(form_, L"BUTTON", BS_PUSHBUTTON, 1005, 400, 300, 80, 25);
  const auto site = Win32FormSite::Of(Handle(form_), "frmTest");
  site->SetNaming(Handle(ok), {"cmdOK", std::nullopt, ""});
  site->SetNaming(Handle(inner), {"chkOption", 2, ""});

  const auto members = site->Members();
  std::vector<std::string> seen;
  for (const auto& member : members) {
    std::string text = member->ReadName() + ":" + member->TypeName();
    if (const auto index = member->ReadIndexIfAny()) text += "." + std::to_string(*index);
    seen.push_back(text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"frmTest:Form", "ID1001:TextBox", "ID1002:Frame",
                                            "chkOption:CheckBox.2", "ID1004:ComboBox",
                                            "cmdOK:CommandButton"}));
  EXPECT_EQ(members.front()->AsForm()->ReadHwnd(), Handle(form_));
  // The form's outer place on the screen, a control's in its parent's client area.
  EXPECT_EQ(members[0]->ReadLength(MemberProperty::Left), 150);
  EXPECT_EQ(members[0]->ReadLength(MemberProperty::Width), 9000);
  EXPECT_EQ(members[3]->ReadLength(MemberProperty::Left), 12 * 15);
  EXPECT_EQ(members[3]->ReadLength(MemberProperty::Top), 24 * 15);
  EXPECT_EQ(members[1]->ReadLength(MemberProperty::Height), 21 * 15);
  // A write is rounded to whole pixels: 3007 twips is 200.47 pixels.
  members[1]->WriteLength(MemberProperty::Width, 3007);
  RECT rect;
  GetWindowRect(edit, &rect);
  EXPECT_EQ(rect.right - rect.left, 200);
  members[1]->WriteLength(MemberProperty::Left, 1500);
  EXPECT_EQ(members[1]->ReadLength(MemberProperty::Left), 1500);
  EXPECT_EQ(members[1]->ReadLength(MemberProperty::Width), 3000);
  EXPECT_THROW(members[1]->ReadLength(MemberProperty::Name), Error);
  EXPECT_THROW(members[1]->ReadIndex(), Error);
  DestroyWindow(edit);
  EXPECT_THROW(members[1]->ReadName(), Error);
  EXPECT_EQ(site->Members().size(), members.size() - 1);
}

TEST_F(Win32HostTest, EnforcementSubclassesTheFormAnswersItsLimitsAndRestoresItsProcedure) {
  Win32FormSite::Of(Handle(form_), "frmTest");
  const LONG_PTR own = GetWindowLongPtrW(form_, GWLP_WNDPROC);
  // 6000 by 4000 to 15360 by 11520 twips: 400 by 267 to 1024 by 768 pixels.
  Place(6000, 4000, 15360, 11520);
  EXPECT_EQ(GetWindowLongPtrW(form_, GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(&Globals::SizeLimitWindowProc));
  MINMAXINFO info{};
  SendMessageW(form_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 400);
  EXPECT_EQ(info.ptMinTrackSize.y, 267);
  EXPECT_EQ(info.ptMaxTrackSize.x, 1024);
  EXPECT_EQ(info.ptMaxTrackSize.y, 768);
  // Every other message reaches the procedures it replaced: the text is set, the site hears
  // WM_SIZE.
  SendMessageW(form_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Renamed"));
  wchar_t text[16] = {};
  GetWindowTextW(form_, text, 16);
  EXPECT_STREQ(text, L"Renamed");
  // The window manager holds a resize within the answer.
  SetWindowPos(form_, nullptr, 0, 0, 300, 900, SWP_NOMOVE | SWP_NOZORDER);
  RECT rect;
  GetWindowRect(form_, &rect);
  EXPECT_EQ(rect.right - rect.left, 400);
  EXPECT_EQ(rect.bottom - rect.top, 768);

  control_->SetEnforceFormSize(false);
  EXPECT_EQ(GetWindowLongPtrW(form_, GWLP_WNDPROC), own);
  SetWindowPos(form_, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(form_, &rect);
  EXPECT_EQ(rect.right - rect.left, 300);
}

TEST_F(Win32HostTest, AFormShownOutsideItsLimitsIsBroughtWithinThemAfterItsLoad) {
  const HWND edit = Child(form_, L"EDIT", WS_BORDER, 1001, 8, 10, 200, 21);
  Fitwell& control = Place(10500, 6000, 15360, 11520);  // 700 by 400 pixels at least
  control.ResizeObjects()->Item("ID1001")->SetWidthResizeAction(rtResizeWithForm);
  int resized = 0;
  struct Counter : FitwellEvents {
    int& count;
    explicit Counter(int& c) : count(c) {}
    void BeforeResize(Boolean&) override {}
    void Resized() override { ++count; }
  } counter(resized);
  control.Connect(counter);
  ShowWindow(form_, SW_SHOWNORMAL);
  // Loaded at its own size: the rules start from it.
  RECT rect;
  GetWindowRect(form_, &rect);
  EXPECT_EQ(rect.right - rect.left, 600);
  EXPECT_EQ(resized, 1);
  Pump();
  GetWindowRect(form_, &rect);
  EXPECT_EQ(rect.right - rect.left, 700);
  GetWindowRect(edit, &rect);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(resized, 2);
  control.Disconnect(counter);
}

TEST_F(Win32HostTest, APassMovesEachWindowOnceInOneBatchAndReadsItsWritesBack) {
  const HWND name = Child(form_, L"EDIT", WS_BORDER, 1001, 8, 10, 200, 21);
  const HWND ok = Child(form_, L"BUTTON", BS_PUSHBUTTON, 1002, 400, 300, 80, 25);
  Fitwell& control = Place(0, 0, 15360, 11520);
  const auto rules = control.ResizeObjects();
  rules->Item("ID1001")->SetWidthResizeAction(rtResizeWithForm);
  rules->Item("ID1001")->SetHeightResizeAction(btResizePercentageOfForm);
  rules->Item("ID1001")->SetHeightPercentageAmount(0.5f);
  rules->Item("ID1002")->SetLeftPositionAction(lftPositionWithForm);
  rules->Item("ID1002")->SetTopPositionAction(topPositionWithForm);
  ShowWindow(form_, SW_SHOWNORMAL);
  Pump();
  for (const HWND child : {name, ok}) SetWindowSubclass(child, &Counting, 1, 0);
  received.clear();
  const std::size_t batches = container_->site().pass().batches();

  SetWindowPos(form_, nullptr, 0, 0, 640, 420, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(container_->site().pass().batches(), batches + 1);
  EXPECT_EQ(received[name][WM_WINDOWPOSCHANGED], 1);
  EXPECT_EQ(received[ok][WM_WINDOWPOSCHANGED], 1);
  RECT rect;
  GetWindowRect(name, &rect);
  EXPECT_EQ(rect.right - rect.left, 240);
  EXPECT_EQ(rect.bottom - rect.top, 31);
  GetWindowRect(ok, &rect);
  MapWindowPoints(HWND_DESKTOP, form_, reinterpret_cast<::POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 440);
  EXPECT_EQ(rect.top, 320);
  for (const HWND child : {name, ok}) RemoveWindowSubclass(child, &Counting, 1);
}

TEST_F(Win32HostTest, TheFormsEventsEndWithItsWindow) {
  Place(0, 0, 15360, 11520);
  ShowWindow(form_, SW_SHOWNORMAL);
  Pump();
  bool ended = false;
  container_->site().AddEndListener([&] { ended = true; });
  DestroyWindow(form_);
  EXPECT_TRUE(ended);
  // Unload stopped enforcement: the table holds the window no longer.
  const Globals::WindowTable* table = Globals::CurrentWindowTable();
  ASSERT_NE(table, nullptr);
  for (const WindowHandle hooked : table->HookedWindows) EXPECT_NE(hooked, Handle(form_));
  EXPECT_EQ(Win32FormSite::Find(Handle(form_)), nullptr);
}

}  // namespace
}  // namespace fitwell::win32
