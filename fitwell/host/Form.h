#pragma once

// A form of the platform: a member of the container with a window, a window state and the three
// events the control follows.

#include <fitwell/Export.h>
#include <fitwell/host/Member.h>

#include <cstdint>

namespace fitwell {

// Receives a form's events while it is subscribed.
class FITWELL_EXPORT FormEvents {
 public:
  virtual ~FormEvents() = default;
  virtual void OnLoad() = 0;
  virtual void OnResize() = 0;
  virtual void OnUnload() = 0;
};

inline constexpr std::int32_t kWindowStateNormal = 0;
inline constexpr std::int32_t kWindowStateMinimized = 1;
inline constexpr std::int32_t kWindowStateMaximized = 2;

class FITWELL_EXPORT Form : public Member {
 public:
  Form* AsForm() override { return this; }

  // The window handle: what the window system knows the form by.
  virtual std::intptr_t ReadHwnd() const = 0;
  // 0 normal, 1 minimized, 2 maximized.
  virtual std::int32_t ReadWindowState() const = 0;

  // The form's Width and Height (ReadLength) are its outer size.

  virtual void Subscribe(FormEvents& sink) = 0;
  virtual void Unsubscribe(FormEvents& sink) = 0;
};

}  // namespace fitwell
