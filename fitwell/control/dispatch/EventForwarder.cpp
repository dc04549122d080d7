#include <fitwell/control/dispatch/EventForwarder.h>

#include <fitwell/control/dispatch/MemberTable.h>

namespace fitwell::dispatch {

EventForwarder::EventForwarder(Fitwell& control, std::shared_ptr<Dispatch> sink)
    : control_(control), sink_(std::move(sink)) {
  control_.Connect(*this);
}

EventForwarder::~EventForwarder() {
  control_.Disconnect(*this);
}

// A failure of the sink travels on to the control, which catches nothing in its handlers.
void EventForwarder::BeforeResize(Boolean& cancel) {
  Variant argument = Variant::OfBoolean(cancel);
  sink_->Invoke(fitwell_events_id::kBeforeResize, InvokeKind::Method,
                std::span<Variant>(&argument, 1));
  cancel = argument.AsBoolean();
}

void EventForwarder::Resized() {
  sink_->Invoke(fitwell_events_id::kResized, InvokeKind::Method, {});
}

}  // namespace fitwell::dispatch
