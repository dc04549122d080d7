#include <fitwell/memory/InMemoryWindowSystem.h>

#include <fitwell/host/Failure.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace fitwell::memory {

namespace {

std::int32_t Clamp(std::int32_t asked, std::int32_t min, std::int32_t max) {
  // Not std::clamp: an answer whose minimum exceeds its maximum is legal here, and the minimum
  // wins.
  return std::max(min, std::min(asked, max));
}

}  // namespace

WindowHandle InMemoryWindowSystem::NewWindow() {
  const WindowHandle handle = procedures_.AddWindow();
  logs_[handle];
  return handle;
}

WindowProcId InMemoryWindowSystem::IdOf(WindowProcedure procedure) {
  return procedures_.IdOf(procedure);
}

WindowProcId InMemoryWindowSystem::SetWindowLongA(WindowHandle window, std::int32_t index,
                                                  WindowProcId new_procedure) {
  return procedures_.Install(window, index, new_procedure).value_or(0);
}

WindowResult InMemoryWindowSystem::CallWindowProcA(WindowProcId procedure, WindowHandle window,
                                                   std::uint32_t message, WindowParam wparam,
                                                   WindowLParam lparam) {
  if (const auto owner = procedures_.OwnerOf(procedure)) {
    logs_.at(*owner).push_back(Message{window, message, wparam, lparam});
    return DefWindowProcA(window, message, wparam, lparam);
  }
  return procedures_.CallOurs(procedure, window, message, wparam, lparam);
}

WindowResult InMemoryWindowSystem::DefWindowProcA(WindowHandle, std::uint32_t, WindowParam,
                                                  WindowLParam) {
  return 0;
}

void InMemoryWindowSystem::MoveBytes(void* destination, const void* source, std::size_t length) {
  std::memmove(destination, source, length);
}

WindowProcId InMemoryWindowSystem::InstalledProcedure(WindowHandle window) const {
  return procedures_.Installed(window);
}

WindowProcId InMemoryWindowSystem::OwnProcedure(WindowHandle window) const {
  return procedures_.Own(window);
}

WindowResult InMemoryWindowSystem::SendWindowMessage(WindowHandle window, std::uint32_t message,
                                                     WindowParam wparam, WindowLParam lparam) {
  if (!procedures_.HasWindow(window)) return 0;
  return CallWindowProcA(procedures_.Installed(window), window, message, wparam, lparam);
}

const std::vector<InMemoryWindowSystem::Message>& InMemoryWindowSystem::OwnProcedureLog(
    WindowHandle window) const {
  const auto found = logs_.find(window);
  if (found == logs_.end()) Raise("no window with handle " + std::to_string(window));
  return found->second;
}

POINT InMemoryWindowSystem::TrackSize(WindowHandle window, POINT asked, POINT max_track) {
  if (!procedures_.HasWindow(window)) Raise("no window with handle " + std::to_string(window));
  MINMAXINFO info{};
  info.ptMinTrackSize = POINT{0, 0};
  info.ptMaxTrackSize = max_track;
  SendWindowMessage(window, kWmGetMinMaxInfo, 0, reinterpret_cast<WindowLParam>(&info));
  return POINT{Clamp(asked.x, info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
               Clamp(asked.y, info.ptMinTrackSize.y, info.ptMaxTrackSize.y)};
}

}  // namespace fitwell::memory
