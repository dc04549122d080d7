#pragma once

// Connects a host program's dispatch sink to a control's events (__Fitwell): Resized and
// BeforeResize(Cancel) reach the sink as method calls, and what the sink writes to Cancel goes
// back to the control. Connected while it lives; it must not outlive the control.

#include <fitwell/Export.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/control/FitwellEvents.h>
#include <fitwell/control/dispatch/Dispatch.h>

#include <memory>

namespace fitwell::dispatch {

class FITWELL_EXPORT EventForwarder : public FitwellEvents {
 public:
  EventForwarder(Fitwell& control, std::shared_ptr<Dispatch> sink);
  ~EventForwarder() override;
  EventForwarder(const EventForwarder&) = delete;
  EventForwarder& operator=(const EventForwarder&) = delete;

  void BeforeResize(Boolean& cancel) override;
  void Resized() override;

 private:
  Fitwell& control_;
  std::shared_ptr<Dispatch> sink_;
};

}  // namespace fitwell::dispatch
