#include <fitwell/win32/Win32Members.h>

#include <fitwell/host/ConnectedSinks.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/win32/Win32ResizePass.h>

#include <windows.h>

#include <algorithm>

namespace fitwell::win32 {

namespace {

HWND Hwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}

bool IsHorizontal(MemberProperty property) {
  return property == MemberProperty::Left || property == MemberProperty::Width;
}

[[noreturn]] void RaiseNotALength(MemberProperty property) {
  std::string message = "\"";
  message += NameOf(property);
  message += "\" is not a length";
  Raise(message);
}

// A window's rectangle: outer for a top-level window on the screen, a child's in the client
// coordinates of its parent.
RECT PlaceOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  if (const HWND parent = GetParent(window);
      parent != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<::POINT*>(&rect), 2);
  }
  return rect;
}

std::int32_t PixelsOf(const RECT& rect, MemberProperty property) {
  switch (property) {
    case MemberProperty::Left:
      return rect.left;
    case MemberProperty::Top:
      return rect.top;
    case MemberProperty::Width:
      return rect.right - rect.left;
    case MemberProperty::Height:
      return rect.bottom - rect.top;
    default:
      RaiseNotALength(property);
  }
}

// Moves or sizes the window on one axis, leaving the others where they are.
void WritePixels(HWND window, const RECT& rect, MemberProperty property, std::int32_t pixels) {
  RECT place = rect;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  switch (property) {
    case MemberProperty::Left:
      place.left = pixels;
      flags |= SWP_NOSIZE;
      break;
    case MemberProperty::Top:
      place.top = pixels;
      flags |= SWP_NOSIZE;
      break;
    case MemberProperty::Width:
      place.right = place.left + pixels;
      flags |= SWP_NOMOVE;
      break;
    case MemberProperty::Height:
      place.bottom = place.top + pixels;
      flags |= SWP_NOMOVE;
      break;
    default:
      RaiseNotALength(property);
  }
  const int width = (flags & SWP_NOSIZE) ? rect.right - rect.left : place.right - place.left;
  const int height = (flags & SWP_NOSIZE) ? rect.bottom - rect.top : place.bottom - place.top;
  SetWindowPos(window, nullptr, place.left, place.top, std::max(0, width), std::max(0, height),
               flags);
}

std::string ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  std::string text;
  for (const wchar_t* c = name; *c != 0; ++c) text += static_cast<char>(*c < 128 ? *c : '?');
  return text;
}

bool ClassIs(const std::string& name, const char* other) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str(), -1, other, -1) ==
         CSTR_EQUAL;
}

}  // namespace

float Win32Screen::TwipsPerPixelX() const {
  UINT dpi = IsWindow(Hwnd(form_)) ? GetDpiForWindow(Hwnd(form_)) : 0;
  if (dpi == 0) {
    const HDC screen = GetDC(nullptr);
    dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
  }
  if (dpi == 0) Raise("the screen reports no DPI");
  return static_cast<float>(1440.0 / dpi);
}

float Win32Screen::Width() const {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(Hwnd(form_), MONITOR_DEFAULTTOPRIMARY), &info);
  return PixelsToTwips(info.rcMonitor.right - info.rcMonitor.left, TwipsPerPixelX());
}

float Win32Screen::Height() const {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(Hwnd(form_), MONITOR_DEFAULTTOPRIMARY), &info);
  return PixelsToTwips(info.rcMonitor.bottom - info.rcMonitor.top, TwipsPerPixelY());
}

std::string TypeNameOfWindow(WindowHandle window) {
  const HWND hwnd = Hwnd(window);
  const std::string name = ClassOf(hwnd);
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  if (ClassIs(name, "Button")) {
    switch (style & BS_TYPEMASK) {
      case BS_GROUPBOX:
        return "Frame";
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
        return "CheckBox";
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return "OptionButton";
      default:
        return "CommandButton";
    }
  }
  if (ClassIs(name, "Edit")) return "TextBox";
  if (ClassIs(name, "Static")) {
    const LONG kind = style & SS_TYPEMASK;
    return kind == SS_BITMAP || kind == SS_ICON || kind == SS_ENHMETAFILE ? "PictureBox" : "Label";
  }
  if (ClassIs(name, "ListBox")) return "ListBox";
  if (ClassIs(name, "ComboBox")) return "ComboBox";
  if (ClassIs(name, "SysTabControl32")) return "TabStrip";
  if (ClassIs(name, "#32770")) return "PictureBox";
  return name;
}

Win32Control::Win32Control(WindowHandle window, Win32ResizePass& pass,
                           std::function<const Naming*(WindowHandle)> naming)
    : window_(window), pass_(pass), naming_(std::move(naming)) {}

void Win32Control::CheckWindow() const {
  if (!IsWindow(Hwnd(window_))) Raise("the control is no longer on its form");
}

std::string Win32Control::ReadName() const {
  CheckWindow();
  if (const Naming* naming = naming_ ? naming_(window_) : nullptr) return naming->name;
  // Appended, not concatenated: GCC 12 warns of a false overlap in the concatenation.
  std::string name = "ID";
  name += std::to_string(GetDlgCtrlID(Hwnd(window_)));
  return name;
}

std::int32_t Win32Control::ReadIndex() const {
  const std::optional<std::int32_t> index = ReadIndexIfAny();
  if (!index) Raise(ReadName() + " is not a member of a control array");
  return *index;
}

std::optional<std::int32_t> Win32Control::ReadIndexIfAny() const {
  const Naming* naming = naming_ ? naming_(window_) : nullptr;
  return naming != nullptr ? naming->index : std::nullopt;
}

float Win32Control::ReadLength(MemberProperty property) const {
  if (!IsLength(property)) RaiseNotALength(property);
  if (const PixelPlace* held = pass_.HeldOf(window_)) return held->Read(property);
  CheckWindow();
  const float per_pixel =
      IsHorizontal(property) ? pass_.screen().TwipsPerPixelX() : pass_.screen().TwipsPerPixelY();
  return PixelsToTwips(PixelsOf(PlaceOf(Hwnd(window_)), property), per_pixel);
}

void Win32Control::WriteLength(MemberProperty property, Twips value) {
  if (!IsLength(property)) RaiseNotALength(property);
  if (PixelPlace* held = pass_.PlaceOf(window_)) {
    held->Write(property, value);
    return;
  }
  CheckWindow();
  const float per_pixel =
      IsHorizontal(property) ? pass_.screen().TwipsPerPixelX() : pass_.screen().TwipsPerPixelY();
  const HWND hwnd = Hwnd(window_);
  WritePixels(hwnd, PlaceOf(hwnd), property, TwipsToPixels(value, per_pixel));
}

PixelPlace* Win32Control::HeldPlace() {
  return pass_.PlaceOf(window_);
}

std::string Win32Control::TypeName() const {
  CheckWindow();
  const Naming* naming = naming_ ? naming_(window_) : nullptr;
  if (naming != nullptr && !naming->type.empty()) return naming->type;
  return TypeNameOfWindow(window_);
}

Win32Form::Win32Form(WindowHandle window, const Screen& screen, std::string name)
    : window_(window),
      screen_(screen),
      name_(std::move(name)),
      on_error_([](const std::string& message) {
        OutputDebugStringA(("fitwell: " + message + "\n").c_str());
      }) {}

void Win32Form::CheckWindow() const {
  if (!IsWindow(Hwnd(window_))) Raise("the form is gone");
}

std::string Win32Form::ReadName() const {
  CheckWindow();
  return name_;
}

std::int32_t Win32Form::ReadIndex() const {
  Raise(ReadName() + " is not a member of a control array");
}

float Win32Form::ReadLength(MemberProperty property) const {
  CheckWindow();
  const float per_pixel =
      IsHorizontal(property) ? screen_.TwipsPerPixelX() : screen_.TwipsPerPixelY();
  return PixelsToTwips(PixelsOf(PlaceOf(Hwnd(window_)), property), per_pixel);
}

void Win32Form::WriteLength(MemberProperty property, Twips value) {
  CheckWindow();
  const float per_pixel =
      IsHorizontal(property) ? screen_.TwipsPerPixelX() : screen_.TwipsPerPixelY();
  const HWND hwnd = Hwnd(window_);
  WritePixels(hwnd, PlaceOf(hwnd), property, TwipsToPixels(value, per_pixel));
}

std::intptr_t Win32Form::ReadHwnd() const {
  CheckWindow();
  return window_;
}

std::int32_t Win32Form::ReadWindowState() const {
  CheckWindow();
  if (IsIconic(Hwnd(window_))) return kWindowStateMinimized;
  if (IsZoomed(Hwnd(window_))) return kWindowStateMaximized;
  return kWindowStateNormal;
}

void Win32Form::Subscribe(FormEvents& sink) {
  if (std::find(sinks_.begin(), sinks_.end(), &sink) == sinks_.end()) sinks_.push_back(&sink);
}

void Win32Form::Unsubscribe(FormEvents& sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), &sink), sinks_.end());
}

void Win32Form::Deliver(void (*event)(FormEvents&)) {
  RaiseAtConnected(sinks_, [&](FormEvents& sink) {
    try {
      event(sink);
    } catch (const Error& error) {
      if (on_error_) on_error_(error.what());
    }
  });
}

void Win32Form::RaiseLoad() {
  Deliver([](FormEvents& sink) { sink.OnLoad(); });
}

void Win32Form::RaiseResize() {
  Deliver([](FormEvents& sink) { sink.OnResize(); });
}

void Win32Form::RaiseUnload() {
  Deliver([](FormEvents& sink) { sink.OnUnload(); });
}

}  // namespace fitwell::win32
