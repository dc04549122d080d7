/*
 * Keeps three maps that AddWindow and IdOf fill: window to its chain, own procedure back to its
 * window, and identifier to function for our procedures. Both draw identifiers from one counter,
 * so a number names either a window's own procedure or one of ours, not both. Install changes only
 * the installed half of a chain; the own half stays as AddWindow set it.
 */
#include <fitwell/host/WindowProcedures.h>

#include <fitwell/host/Failure.h>

#include <algorithm>
#include <string>
#include <utility>

namespace fitwell {

WindowHandle WindowProcedures::AddWindow() {
  const WindowHandle window = next_handle_++;
  const WindowProcId own = next_id_++;
  own_[own] = window;
  windows_[window] = Chain{own, own};
  return window;
}

bool WindowProcedures::HasWindow(WindowHandle window) const {
  return windows_.contains(window);
}

WindowProcId WindowProcedures::IdOf(WindowProcedure procedure) {
  if (procedure == nullptr) return 0;
  // A search by function pointer, since the map is keyed the other way round for CallOurs.
  const auto known = std::find_if(ours_.begin(), ours_.end(), [procedure](const auto& entry) {
    return entry.second == procedure;
  });
  if (known != ours_.end()) return known->first;
  const WindowProcId id = next_id_++;
  ours_[id] = procedure;
  return id;
}

std::optional<WindowProcId> WindowProcedures::Install(WindowHandle window, std::int32_t index,
                                                      WindowProcId procedure) {
  const auto found = windows_.find(window);
  if (found == windows_.end() || index != kGwlWndProc) return std::nullopt;
  // With window 1001 owning procedure 1, installing 2 returns 1 and makes OwnInstalled false;
  // installing 1 again returns 2 and makes it true.
  return std::exchange(found->second.installed, procedure);
}

WindowProcId WindowProcedures::Installed(WindowHandle window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? 0 : found->second.installed;
}

WindowProcId WindowProcedures::Own(WindowHandle window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? 0 : found->second.own;
}

bool WindowProcedures::OwnInstalled(WindowHandle window) const {
  const auto found = windows_.find(window);
  return found != windows_.end() && found->second.installed == found->second.own;
}

std::optional<WindowHandle> WindowProcedures::OwnerOf(WindowProcId procedure) const {
  // Answers from creation, not from the chain, so a window is found even while another procedure
  // is installed on it.
  const auto found = own_.find(procedure);
  if (found == own_.end()) return std::nullopt;
  return found->second;
}

WindowResult WindowProcedures::CallOurs(WindowProcId procedure, WindowHandle window,
                                        std::uint32_t message, WindowParam wparam,
                                        WindowLParam lparam) const {
  const auto found = ours_.find(procedure);
  if (found == ours_.end()) {
    Raise("no window procedure with identifier " + std::to_string(procedure));
  }
  return found->second(window, message, wparam, lparam);
}

}  // namespace fitwell
