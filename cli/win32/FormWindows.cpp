#include <cli/win32/FormWindows.h>

#include <cli/formfile/EntriesPropertyBag.h>
#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>

namespace fitwell::cli::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"FitwellForm";

HWND Hwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}

std::wstring Wide(const std::optional<std::string>& text) {
  if (!text || text->empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text->data(), static_cast<int>(text->size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text->data(), static_cast<int>(text->size()), wide.data(), size);
  return wide;
}

int Pixels(const std::optional<float>& twips, float twips_per_pixel) {
  return twips ? TwipsToPixels(RoundToInt32(*twips), twips_per_pixel) : 0;
}

// The outer size of the form window being made, in pixels, until it keeps its own.
thread_local SIZE making{};

// A form may be as large as its file says, also beyond the screen, which the platform's default
// tracking limits would cut it to as the window is made: its own answer to the tracking-size
// query lets it be, as a program's window may. Form size enforcement answers in its place.
LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, 0, making.cx);
    SetWindowLongPtrW(window, sizeof(LONG_PTR), making.cy);
  }
  if (message == WM_GETMINMAXINFO) {
    auto& info = *reinterpret_cast<MINMAXINFO*>(lparam);
    const LONG_PTR width = GetWindowLongPtrW(window, 0);
    const LONG_PTR height = GetWindowLongPtrW(window, sizeof(LONG_PTR));
    info.ptMaxTrackSize.x = std::max<LONG>(info.ptMaxTrackSize.x, width != 0 ? width : making.cx);
    info.ptMaxTrackSize.y = std::max<LONG>(info.ptMaxTrackSize.y, height != 0 ? height : making.cy);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void RegisterFormClass() {
  static const bool registered = [] {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProcedure;
    form.cbWndExtra = 2 * sizeof(LONG_PTR);
    form.hInstance = GetModuleHandleW(nullptr);
    form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = kFormClass;
    return RegisterClassExW(&form) != 0;
  }();
  if (!registered) Raise("the form's window class cannot be registered");
}

// The window class and style of a member's type.
std::pair<const wchar_t*, DWORD> ClassOf(const std::string& type) {
  if (type == "TextBox") return {L"EDIT", WS_BORDER | ES_AUTOHSCROLL};
  if (type == "CommandButton") return {L"BUTTON", BS_PUSHBUTTON};
  if (type == "CheckBox") return {L"BUTTON", BS_AUTOCHECKBOX};
  if (type == "OptionButton") return {L"BUTTON", BS_AUTORADIOBUTTON};
  if (type == "Frame") return {L"BUTTON", BS_GROUPBOX};
  if (type == "Label") return {L"STATIC", SS_LEFT};
  if (type == "ListBox") return {L"LISTBOX", WS_BORDER | LBS_NOINTEGRALHEIGHT};
  if (type == "ComboBox") return {L"COMBOBOX", CBS_DROPDOWNLIST};
  return {L"STATIC", SS_ETCHEDFRAME};
}

bool HasPlace(const MemberSpec& described) {
  return described.left || described.top || described.width || described.height;
}

}  // namespace

FormWindows::FormWindows(const FormFile& file) {
  RegisterFormClass();
  const float per_pixel = static_cast<float>(1440.0 / GetDpiForSystem());
  const std::wstring caption = Wide(file.form.caption.value_or(file.form.name));
  making = SIZE{Pixels(file.form.width, per_pixel), Pixels(file.form.height, per_pixel)};
  const HWND form =
      CreateWindowExW(0, kFormClass, caption.c_str(), WS_OVERLAPPEDWINDOW, 0, 0,
                      making.cx, making.cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  making = SIZE{};
  if (form == nullptr) Raise("the form's window cannot be made");
  form_ = reinterpret_cast<WindowHandle>(form);
  site_ = fitwell::win32::Win32FormSite::Of(form_, file.form.name);
  site_->form()->set_error_handler(
      [this](const std::string& message) { errors_.push_back(message); });
  const Screen& screen = site_->screen();
  const float per_x = screen.TwipsPerPixelX();
  const float per_y = screen.TwipsPerPixelY();

  // A member with a container is its child, placed in its coordinates.
  std::map<std::string, HWND> windows;
  int id = 1000;
  for (const MemberSpec& described : file.members) {
    if (described.kind != MemberSpec::Kind::Control || described.type == "Timer" ||
        !HasPlace(described)) {
      continue;
    }
    HWND parent = form;
    if (described.container) {
      std::string key = *described.container;
      for (char& c : key) c = FoldCase(c);
      if (const auto found = windows.find(key); found != windows.end()) parent = found->second;
    }
    const auto [type, style] = ClassOf(described.type);
    const std::wstring text = Wide(described.caption);
    const HWND window = CreateWindowExW(
        0, type, text.c_str(), WS_CHILD | WS_VISIBLE | style, Pixels(described.left, per_x),
        Pixels(described.top, per_y), Pixels(described.width, per_x),
        Pixels(described.height, per_y), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(++id)), GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
      Raise("the window of " + described.name.value_or("a member") + " cannot be made");
    site_->SetNaming(reinterpret_cast<WindowHandle>(window),
                     {described.name.value_or(""), described.index, described.type});
    if (described.name && !described.index) {
      std::string key = *described.name;
      for (char& c : key) c = FoldCase(c);
      windows.emplace(key, window);
    }
  }

  // The controls are created once every member is on the form, as the container opens a form.
  for (const MemberSpec& described : file.members) {
    if (described.kind != MemberSpec::Kind::Fitwell) continue;
    auto instance = std::make_unique<Instance>();
    instance->name = described.name.value_or("");
    instance->container = std::make_unique<fitwell::win32::Win32Container>(site_, true);
    instance->control =
        dispatch::CreateObject(dispatch::kFitwellProgId, *instance->container).control;
    const auto deliver = [&](auto&& call) {
      try {
        call();
      } catch (const Error& error) {
        errors_.push_back(error.what());
      }
    };
    if (described.properties) {
      const EntriesPropertyBag stored(*described.properties);
      deliver([&] { instance->control->ReadProperties(stored); });
    } else {
      deliver([&] { instance->control->InitProperties(); });
    }
    deliver([&] { instance->control->Resize(); });
    instances_.push_back(std::move(instance));
  }
}

FormWindows::~FormWindows() {
  if (IsWindow(Hwnd(form_))) DestroyWindow(Hwnd(form_));
  instances_.clear();
  Settle();
}

std::vector<std::pair<std::string, Fitwell*>> FormWindows::Controls() const {
  std::vector<std::pair<std::string, Fitwell*>> all;
  for (const auto& instance : instances_) all.emplace_back(instance->name, instance->control.get());
  return all;
}

std::span<const std::shared_ptr<Member>> FormWindows::Members() const {
  return site_->Members();
}

void FormWindows::Show() {
  ShowWindow(Hwnd(form_), SW_SHOWNORMAL);
}

void FormWindows::Settle() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void FormWindows::ResizeTo(Twips width, Twips height) {
  const Screen& screen = site_->screen();
  SetWindowPos(Hwnd(form_), nullptr, 0, 0, TwipsToPixels(width, screen.TwipsPerPixelX()),
               TwipsToPixels(height, screen.TwipsPerPixelY()),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
}

}  // namespace fitwell::cli::win32
