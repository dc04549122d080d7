#include <fitwell/win32/Win32Container.h>

#include <fitwell/host/TextCase.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

namespace fitwell::win32 {

namespace {

HWND Hwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}

WindowHandle Handle(HWND window) {
  return reinterpret_cast<WindowHandle>(window);
}

constexpr UINT_PTR kHookId = 0x46697477;  // "Fitw"

// Posted at the first showing, so that the form is brought within its limits once that is over.
UINT FirstShowMessage() {
  static const UINT message = RegisterWindowMessageW(L"Fitwell.FirstShow");
  return message;
}

// Never destroyed: a form's site goes with its window (WM_NCDESTROY), as the windows of a thread
// go with it; a site still alive at the process's exit would reach into the system's libraries
// as they unload.
std::map<WindowHandle, std::shared_ptr<Win32FormSite>>& Sites() {
  thread_local auto* sites = new std::map<WindowHandle, std::shared_ptr<Win32FormSite>>();
  return *sites;
}

// Windows a program places controls inside of, as children.
bool HoldsControls(HWND window) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  const auto is = [&](const wchar_t* other) {
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, name, -1, other, -1) == CSTR_EQUAL;
  };
  if (is(L"#32770") || is(L"Static") || is(L"SysTabControl32")) return true;
  return is(L"Button") && (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

}  // namespace

struct SiteHook {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                               DWORD_PTR data) {
    auto& site = *reinterpret_cast<Win32FormSite*>(data);
    if (message == FirstShowMessage()) {
      site.HoldWithinLimits();
      return 0;
    }
    switch (message) {
      case WM_SHOWWINDOW:
        if (wparam != FALSE && !site.loaded_) {
          site.loaded_ = true;
          site.form_->RaiseLoad();
          site.RaiseResizeIfChanged(true);
          PostMessageW(window, FirstShowMessage(), 0, 0);
        }
        break;
      case WM_SIZE:
        if (site.loaded_) {
          // The procedures it replaced hear of the size before the controls follow it.
          const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
          site.RaiseResizeIfChanged(false);
          return result;
        }
        break;
      case WM_DESTROY:
        if (site.loaded_) {
          site.loaded_ = false;
          site.form_->RaiseUnload();
        }
        break;
      case WM_NCDESTROY: {
        const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
        site.Ended();
        return result;
      }
      default:
        break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
  }
};

std::shared_ptr<Win32FormSite> Win32FormSite::Of(WindowHandle form, const std::string& name) {
  if (auto found = Find(form)) return found;
  std::shared_ptr<Win32FormSite> site(new Win32FormSite(form, name));
  Sites()[form] = site;
  return site;
}

std::shared_ptr<Win32FormSite> Win32FormSite::Find(WindowHandle form) {
  const auto found = Sites().find(form);
  return found == Sites().end() ? nullptr : found->second;
}

Win32FormSite::Win32FormSite(WindowHandle form, const std::string& name)
    : window_(form),
      screen_(form),
      pass_(screen_, form),
      form_(std::make_shared<Win32Form>(form, screen_, name)),
      loaded_(IsWindowVisible(Hwnd(form)) != FALSE) {
  SetWindowSubclass(Hwnd(form), &SiteHook::Proc, kHookId, reinterpret_cast<DWORD_PTR>(this));
}

Win32FormSite::~Win32FormSite() {
  if (IsWindow(Hwnd(window_))) RemoveWindowSubclass(Hwnd(window_), &SiteHook::Proc, kHookId);
}

void Win32FormSite::Ended() {
  RemoveWindowSubclass(Hwnd(window_), &SiteHook::Proc, kHookId);
  // The site may go with the last listener's container: keep it until this call is over.
  const std::shared_ptr<Win32FormSite> keep = Find(window_);
  Sites().erase(window_);
  std::vector<int> ids;
  for (const auto& [id, listener] : end_listeners_) ids.push_back(id);
  for (const int id : ids) {
    const auto found = end_listeners_.find(id);
    if (found == end_listeners_.end()) continue;
    const std::function<void()> listener = found->second;
    listener();
  }
}

void Win32FormSite::CloseAll() {
  std::vector<WindowHandle> open;
  for (const auto& [form, site] : Sites()) open.push_back(form);
  for (const WindowHandle form : open) {
    if (IsWindow(Hwnd(form))) DestroyWindow(Hwnd(form));
  }
}

int Win32FormSite::AddEndListener(std::function<void()> ended) {
  const int id = next_listener_++;
  end_listeners_.emplace(id, std::move(ended));
  return id;
}

void Win32FormSite::RemoveEndListener(int id) {
  end_listeners_.erase(id);
}

void Win32FormSite::SetNaming(WindowHandle window, Naming naming) {
  namings_[window] = std::move(naming);
}

const Naming* Win32FormSite::NamingOf(WindowHandle window) const {
  const auto found = namings_.find(window);
  return found == namings_.end() ? nullptr : &found->second;
}

void Win32FormSite::RaiseResizeIfChanged(bool always) {
  const HWND form = Hwnd(window_);
  RECT rect{};
  GetWindowRect(form, &rect);
  const Shape shape{rect.right - rect.left, rect.bottom - rect.top,
                    IsIconic(form)   ? 1
                    : IsZoomed(form) ? 2
                                     : 0};
  if (!always && shape == raised_at_) return;
  raised_at_ = shape;
  form_->RaiseResize();
}

void Win32FormSite::HoldWithinLimits() {
  const HWND form = Hwnd(window_);
  RECT rect{};
  if (!GetWindowRect(form, &rect) || IsIconic(form) || IsZoomed(form)) return;
  // The query starts from the platform's defaults, as a drag of the border asks it.
  MINMAXINFO info{};
  info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendMessageW(form, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The minimum wins over a maximum below it.
  const auto held = [](LONG size, LONG least, LONG most) {
    return std::max(least, std::min(size, most));
  };
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  const LONG new_width = held(width, info.ptMinTrackSize.x, info.ptMaxTrackSize.x);
  const LONG new_height = held(height, info.ptMinTrackSize.y, info.ptMaxTrackSize.y);
  if (new_width == width && new_height == height) return;
  SetWindowPos(form, nullptr, 0, 0, new_width, new_height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void Win32FormSite::ListChildren(WindowHandle holder, std::vector<WindowHandle>& listed,
                                 std::vector<std::string>& keys) {
  for (HWND child = GetWindow(Hwnd(holder), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const WindowHandle handle = Handle(child);
    const Naming* naming = NamingOf(handle);
    const int id = GetDlgCtrlID(child);
    const bool identified = naming != nullptr || (id != 0 && id != -1 && id != 0xFFFF);
    if (identified) {
      std::string key = naming != nullptr ? naming->name : "ID";
      if (naming == nullptr) key += std::to_string(id);
      if (naming != nullptr && naming->index) {
        key += '.';
        key += std::to_string(*naming->index);
      }
      for (char& c : key) c = FoldCase(c);
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        keys.push_back(std::move(key));
        listed.push_back(handle);
      }
    }
    if (HoldsControls(child)) ListChildren(handle, listed, keys);
  }
}

std::shared_ptr<Member> Win32FormSite::MemberOf(WindowHandle window) {
  if (!IsWindow(Hwnd(window)) || !IsChild(Hwnd(window_), Hwnd(window))) return nullptr;
  std::shared_ptr<Member>& known = known_[window];
  if (!known) {
    known = std::make_shared<Win32Control>(window, pass_,
                                           [this](WindowHandle named) { return NamingOf(named); });
  }
  return known;
}

std::span<const std::shared_ptr<Member>> Win32FormSite::Members() {
  std::vector<WindowHandle> listed;
  std::vector<std::string> keys;
  if (IsWindow(Hwnd(window_))) ListChildren(window_, listed, keys);
  if (listed == listed_ && !members_.empty()) return members_;
  std::erase_if(known_, [](const auto& entry) { return !IsWindow(Hwnd(entry.first)); });
  std::vector<std::shared_ptr<Member>> members;
  members.reserve(1 + listed.size());
  members.push_back(form_);
  for (const WindowHandle child : listed) members.push_back(MemberOf(child));
  // A caller may still walk the span of the last list.
  previous_members_ = std::move(members_);
  members_ = std::move(members);
  listed_ = std::move(listed);
  return members_;
}

Win32Container::Win32Container(std::shared_ptr<Win32FormSite> site, bool user_mode)
    : site_(std::move(site)), user_mode_(user_mode) {}

std::span<const std::shared_ptr<Member>> Win32Container::ParentControls() const {
  return site_->Members();
}

void Win32Container::PropertyChanged() {
  ++property_changed_count_;
  if (on_property_changed_) on_property_changed_();
}

}  // namespace fitwell::win32
