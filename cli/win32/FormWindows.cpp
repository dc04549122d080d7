/*
 * Builds a form file's form as live Win32 windows with its Fitwell controls attached, then
 * resizes, edits, reopens and closes it on request. The constructor makes the top-level window,
 * then the site, the member windows and last the controls, each stage relying on the one before.
 * One list keeps the members in order with their windows, another owns the control instances, and
 * the containers share one site. Control failures during loading, saving and resizing are
 * collected as messages, while impossible requests raise. Calls belong on the constructing thread,
 * because a window's messages are delivered only there.
 */
#include <cli/win32/FormWindows.h>

#include <cli/formfile/EntriesPropertyBag.h>
#include <cli/stage/SavedBag.h>
#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>

#include <windows.h>

#include <algorithm>
#include <optional>

namespace fitwell::cli::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"FitwellForm";

HWND Hwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}

// Converts UTF-8 to UTF-16 in two calls, the first measuring and the second filling. Empty text
// returns early because the platform call rejects a length of zero. The length is passed
// explicitly, so no terminator is counted.
std::wstring Wide(const std::optional<std::string>& text) {
  if (!text || text->empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text->data(), static_cast<int>(text->size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text->data(), static_cast<int>(text->size()), wide.data(), size);
  return wide;
}

// An absent length becomes 0. At 96 DPI a pixel is 15 twips, so 1440 twips give 96 pixels.
int Pixels(const std::optional<float>& twips, float twips_per_pixel) {
  return twips ? TwipsToPixels(RoundToInt32(*twips), twips_per_pixel) : 0;
}

// The outer size of the form window being made, in pixels, until it keeps its own.
thread_local SIZE making{};

// A form may be as large as its file says, also beyond the screen, which the platform's default
// tracking limits would cut it to as the window is made: its own answer to the tracking-size
// query lets it be, as a program's window may. Form size enforcement answers in its place.
LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // From here on the window carries its own size in its two extra slots, addressed by byte offset,
  // and no longer needs the thread's variable.
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, 0, making.cx);
    SetWindowLongPtrW(window, sizeof(LONG_PTR), making.cy);
  }
  // While a sizable window is being made this query arrives before WM_NCCREATE, when the slots are
  // still zero; the size then comes from making.
  if (message == WM_GETMINMAXINFO) {
    auto& info = *reinterpret_cast<MINMAXINFO*>(lparam);
    const LONG_PTR width = GetWindowLongPtrW(window, 0);
    const LONG_PTR height = GetWindowLongPtrW(window, sizeof(LONG_PTR));
    // The limit is only ever raised: a form 3000 pixels wide lifts a default of 1940 to 3000,
    // while one of 400 leaves 1940 in place.
    info.ptMaxTrackSize.x = std::max<LONG>(info.ptMaxTrackSize.x, width != 0 ? width : making.cx);
    info.ptMaxTrackSize.y = std::max<LONG>(info.ptMaxTrackSize.y, height != 0 ? height : making.cy);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The static runs the registration once per process, since a second one under the same name would
// fail. A failed result is kept as well, so later calls raise again without retrying.
void RegisterFormClass() {
  static const bool registered = [] {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProcedure;
    // Room for the two values FormProcedure stores; the system sets these bytes to zero, which is
    // how an unset slot is recognised.
    form.cbWndExtra = 2 * sizeof(LONG_PTR);
    form.hInstance = GetModuleHandleW(nullptr);
    form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // A window class takes a system colour as its index plus one, so that index zero differs from
    // no brush.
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

std::string Folded(std::string text) {
  for (char& c : text) c = FoldCase(c);
  return text;
}

// One length is enough to count as placed; the missing ones become 0 when the window is made.
bool HasPlace(const MemberSpec& described) {
  return described.left || described.top || described.width || described.height;
}

}  // namespace

FormWindows::FormWindows(const FormFile& file, const EventsFor& events_for) {
  RegisterFormClass();
  // There is no site to ask for a screen yet, so the scale comes from the system DPI: 1440 / 96
  // gives 15 twips per pixel, 1440 / 144 gives 10.
  const float per_pixel = static_cast<float>(1440.0 / GetDpiForSystem());
  const std::wstring caption = Wide(file.form.caption.value_or(file.form.name));
  // Must be set before the window is made, because FormProcedure reads it during CreateWindowExW.
  making = SIZE{Pixels(file.form.width, per_pixel), Pixels(file.form.height, per_pixel)};
  const HWND form =
      CreateWindowExW(0, kFormClass, caption.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, making.cx,
                      making.cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  making = SIZE{};
  if (form == nullptr) Raise("the form's window cannot be made");
  form_ = reinterpret_cast<WindowHandle>(form);
  // The site has to exist before the member windows, as MakeWindow takes its scale from it and
  // registers names with it.
  site_ = fitwell::win32::Win32FormSite::Of(form_, file.form.name);
  // The handler holds this object's address, which stays valid because the class cannot be copied.
  // errors_ is declared before site_ and so is destroyed after it.
  site_->form()->set_error_handler(
      [this](const std::string& message) { errors_.push_back(message); });

  // Members are recorded one at a time because MakeWindow searches those already placed for a
  // container: a container has to come before its contents, or they land directly on the form.
  for (const MemberSpec& described : file.members) {
    placed_.push_back(
        {described.kind, described.type, described.name, described.index, MakeWindow(described)});
  }

  // The controls are created once every member is on the form, as the container opens a form.
  for (const MemberSpec& described : file.members) {
    if (described.kind != MemberSpec::Kind::Fitwell) continue;
    auto instance = std::make_unique<Instance>();
    instance->name = described.name.value_or("");
    // The handler is set before Create, which connects it. The instance joins the list only after
    // Create returns, so a lookup made from an event during loading does not find it yet.
    if (events_for) instance->events = events_for(instance->name);
    Create(*instance, described.properties ? &*described.properties : nullptr);
    instances_.push_back(std::move(instance));
  }
}

WindowHandle FormWindows::MakeWindow(const MemberSpec& described) {
  // A Timer gets no window even when the file gives it a position.
  if (described.kind != MemberSpec::Kind::Control || described.type == "Timer" ||
      !HasPlace(described)) {
    return 0;
  }
  // A member with a container is its child, placed in its coordinates.
  HWND parent = Hwnd(form_);
  if (described.container) {
    const std::string key = Folded(*described.container);
    // Names are compared without regard to case, so "frame1" finds "Frame1". A container must have
    // a window and no index; if several match, the last one is used, and if none does, the form
    // stays the parent.
    for (const Placed& placed : placed_) {
      if (placed.window != 0 && placed.name && !placed.index && Folded(*placed.name) == key) {
        parent = Hwnd(placed.window);
      }
    }
  }
  const Screen& screen = site_->screen();
  const float per_x = screen.TwipsPerPixelX();
  const float per_y = screen.TwipsPerPixelY();
  const auto [type, style] = ClassOf(described.type);
  const std::wstring text = Wide(described.caption);
  // For a child window the menu argument is its identifier. The counter is raised before use, so
  // the first child gets 1001, and identifiers are not reused after a removal.
  const HWND window = CreateWindowExW(
      0, type, text.c_str(), WS_CHILD | WS_VISIBLE | style, Pixels(described.left, per_x),
      Pixels(described.top, per_y), Pixels(described.width, per_x), Pixels(described.height, per_y),
      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(++next_id_)), GetModuleHandleW(nullptr),
      nullptr);
  if (window == nullptr)
    Raise("the window of " + described.name.value_or("a member") + " cannot be made");
  site_->SetNaming(reinterpret_cast<WindowHandle>(window),
                   {described.name.value_or(""), described.index, described.type});
  return reinterpret_cast<WindowHandle>(window);
}

// Records a control's Error and returns, so the step after it still runs: a failed ReadProperties
// is still followed by Resize. Other exceptions pass through.
template <class Call>
void FormWindows::Deliver(Call&& call) {
  try {
    call();
  } catch (const Error& error) {
    errors_.push_back(error.what());
  }
}

// The container is made first because the control is created against it. Assigning it destroys any
// earlier container, so the old control and automation object must have been released by then, as
// Reopen does.
void FormWindows::Create(Instance& instance, const BagEntries* stored) {
  instance.container = std::make_unique<fitwell::win32::Win32Container>(site_, true);
  auto created = dispatch::CreateObject(dispatch::kFitwellProgId, *instance.container);
  instance.control = std::move(created.control);
  instance.automation = std::move(created.dispatch);
  // Connected before loading, so that events raised by the load or the first Resize reach the
  // handler.
  if (instance.events != nullptr) instance.control->Connect(*instance.events);
  if (stored != nullptr) {
    const EntriesPropertyBag bag(*stored);
    Deliver([&] { instance.control->ReadProperties(bag); });
  } else {
    Deliver([&] { instance.control->InitProperties(); });
  }
  Deliver([&] { instance.control->Resize(); });
}

// The window goes first, while the controls are still alive to receive the messages of its
// destruction; the instances follow, and Settle runs what is left. The IsWindow check covers a
// form already closed.
FormWindows::~FormWindows() {
  if (IsWindow(Hwnd(form_))) DestroyWindow(Hwnd(form_));
  instances_.clear();
  Settle();
}

// The pointers do not own the controls, and Reopen replaces a control, so fetch them again after
// it.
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

// Takes the messages of every window of the calling thread, not only this form's, and goes on
// until the queue is empty, including messages posted while others are handled.
void FormWindows::Settle() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The zero position is ignored because of SWP_NOMOVE; only the size changes.
void FormWindows::ResizeTo(Twips width, Twips height) {
  const Screen& screen = site_->screen();
  SetWindowPos(Hwnd(form_), nullptr, 0, 0, TwipsToPixels(width, screen.TwipsPerPixelX()),
               TwipsToPixels(height, screen.TwipsPerPixelY()),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
}

// form_ keeps its old value; the control instances live on until the destructor.
void FormWindows::Close() {
  DestroyWindow(Hwnd(form_));
  Settle();
}

// Without a name, the first Fitwell member in member order is taken, which may differ from the
// first instance. AddMember creates no control, so a Fitwell member added later has a place in the
// list but no instance, and asking for it raises at the end. Names must match exactly, including
// case.
FormWindows::Instance& FormWindows::InstanceFor(const std::optional<std::string>& control) {
  std::optional<std::string> name = control;
  if (!name) {
    const auto first = std::find_if(placed_.begin(), placed_.end(), [](const Placed& placed) {
      return placed.kind == MemberSpec::Kind::Fitwell;
    });
    if (first == placed_.end()) Raise("the form has no Fitwell member");
    name = first->name.value_or("");
  }
  for (const auto& instance : instances_) {
    if (instance->name == *name) return *instance;
  }
  Raise("the Fitwell member " + *name + " has no instance yet: open the form first");
}

Fitwell& FormWindows::Control(const std::optional<std::string>& control) {
  return *InstanceFor(control).control;
}

dispatch::FitwellDispatch& FormWindows::Automation(const std::optional<std::string>& control) {
  return *InstanceFor(control).automation;
}

// The order matters: the control is saved while still running, then ended, and released before
// Create replaces its container. If saving fails, the failure is recorded and the new control
// loads whatever the bag then holds. The instance itself stays, so its name and event handler
// carry over.
void FormWindows::Reopen(const std::optional<std::string>& control,
                         memory::InMemoryPropertyBag& bag) {
  Instance& instance = InstanceFor(control);
  Deliver([&] { instance.control->WriteProperties(bag); });
  Deliver([&] { instance.control->Terminate(); });
  const BagEntries saved = SavedBagEntries(bag);
  instance.automation.reset();
  instance.control.reset();
  Create(instance, &saved);
}

// Forms are passed over. The name must match exactly and so must the index: an absent index finds
// only a member without one, not the first of an array.
std::vector<FormWindows::Placed>::iterator FormWindows::Find(const std::string& name,
                                                             std::optional<std::int32_t> index) {
  const auto found = std::find_if(placed_.begin(), placed_.end(), [&](const Placed& placed) {
    return placed.kind != MemberSpec::Kind::HostForm &&
           placed.kind != MemberSpec::Kind::OtherForm && placed.name == name &&
           placed.index == index;
  });
  if (found == placed_.end()) {
    Raise("no member named " + name + (index ? " with index " + std::to_string(*index) : "") +
          " is on the form");
  }
  return found;
}

// With three members, positions 1 to 4 are valid and an absent one means 4; position 2 puts the
// new member between the first and second.
void FormWindows::AddMember(const MemberSpec& described, std::optional<std::int32_t> at) {
  const auto count = static_cast<std::int32_t>(placed_.size());
  const std::int32_t position = at.value_or(count + 1);
  if (position < 1 || position > count + 1) {
    Raise("cannot add a member at position " + std::to_string(position) + ": the form has " +
          std::to_string(count) + " members");
  }
  // Made before the list changes, so a window that cannot be made leaves the members as they were.
  const WindowHandle window = MakeWindow(described);
  const auto placed =
      placed_.insert(placed_.begin() + (position - 1),
                     {described.kind, described.type, described.name, described.index, window});
  if (window == 0) return;
  // Its siblings list it after the window of the member before it, as if made in its place.
  const HWND parent = GetParent(Hwnd(window));
  // Finds the nearest earlier member with the same parent. Added at position 2 after A, the window
  // goes behind A; with no earlier sibling it goes to the top. Members in other containers do not
  // count.
  HWND after = HWND_TOP;
  for (auto before = placed_.begin(); before != placed; ++before) {
    if (before->window != 0 && GetParent(Hwnd(before->window)) == parent) {
      after = Hwnd(before->window);
    }
  }
  SetWindowPos(Hwnd(window), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Settle();
}

// Fields absent from the edit keep their values. A member without a window has only its name and
// index updated.
void FormWindows::EditMember(const std::string& name, std::optional<std::int32_t> index,
                             const MemberEdit& edit) {
  Placed& placed = *Find(name, index);
  if (edit.name) placed.name = *edit.name;
  if (edit.index) placed.index = *edit.index;
  if (placed.window == 0) return;
  const HWND window = Hwnd(placed.window);
  if (edit.name || edit.index) {
    site_->SetNaming(placed.window, {placed.name.value_or(""), placed.index, placed.type});
  }
  RECT box{};
  GetWindowRect(window, &box);
  // The rectangle comes in screen coordinates, while MoveWindow expects those of the parent's
  // client area. It is converted as two points, its corners.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<::POINT*>(&box), 2);
  const Screen& screen = site_->screen();
  // An absent length keeps the present pixel value directly, avoiding the rounding of a trip
  // through twips: setting only left on a window 80 pixels wide leaves it exactly 80 wide.
  const auto pixels = [](const std::optional<float>& twips, float per_pixel, LONG now) {
    return twips ? TwipsToPixels(RoundToInt32(*twips), per_pixel) : now;
  };
  const LONG left = pixels(edit.left, screen.TwipsPerPixelX(), box.left);
  const LONG top = pixels(edit.top, screen.TwipsPerPixelY(), box.top);
  MoveWindow(window, left, top, pixels(edit.width, screen.TwipsPerPixelX(), box.right - box.left),
             pixels(edit.height, screen.TwipsPerPixelY(), box.bottom - box.top), TRUE);
  Settle();
}

// The window is destroyed while its record still holds the handle; a member without a window just
// leaves the list, and later members move up one position.
void FormWindows::RemoveMember(const std::string& name, std::optional<std::int32_t> index) {
  const auto placed = Find(name, index);
  if (placed->window != 0) DestroyWindow(Hwnd(placed->window));
  placed_.erase(placed);
  Settle();
}

}  // namespace fitwell::cli::win32
