#include <fitwell/host/WindowProcedures.h>

#include <fitwell/host/Failure.h>

#include <algorithm>
#include <string>

namespace fitwell {

WindowProcId WindowProcedures::NewOwn(WindowHandle window) {
  const WindowProcId id = next_id_++;
  own_[id] = window;
  return id;
}

WindowProcId WindowProcedures::IdOf(WindowProcedure procedure) {
  if (procedure == nullptr) return 0;
  const auto known = std::find_if(ours_.begin(), ours_.end(), [procedure](const auto& entry) {
    return entry.second == procedure;
  });
  if (known != ours_.end()) return known->first;
  const WindowProcId id = next_id_++;
  ours_[id] = procedure;
  return id;
}

std::optional<WindowHandle> WindowProcedures::OwnerOf(WindowProcId procedure) const {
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
