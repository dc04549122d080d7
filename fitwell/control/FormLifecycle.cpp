#include <fitwell/control/Fitwell.h>

#include <fitwell/host/ConnectedSinks.h>
#include <fitwell/host/Conversions.h>

namespace fitwell {

namespace {
constexpr Twips kOwnSize = 480;
}

void Fitwell::InitProperties() {
  // Enforcement starts only for a control loaded while its form runs, so the field is set
  // without its setter; so is Enabled, which would synchronise and run a pass.
  enforce_form_size_ = kTrue;
  SetUseCurrentFormSizeAsMin(kTrue);
  SetUseScreenSizeAsMax(kTrue);
  enabled_ = kTrue;
  MarkPropertiesChanged();
}

void Fitwell::Resize() {
  container_.SetOwnSize(kOwnSize, kOwnSize);
}

void Fitwell::Terminate() {
  StopFormSizeEnforcement();
}

void Fitwell::FormLoad() {
  if (enabled_ != kTrue) return;
  if (rules_synchronised_ == kFalse) SyncRules(kTrue);
  RunResizePass(HostFormName());
}

void Fitwell::FormResize() {
  Boolean cancel = kFalse;
  RaiseBeforeResize(cancel);
  if (cancel != kFalse) return;

  if (enabled_ == kTrue) {
    Form& form = HeldForm();
    if (form.ReadWindowState() != kWindowStateMinimized) {
      const std::string name = form.ReadName();
      const Twips width = RoundToInt32(form.ReadLength(MemberProperty::Width));
      const Twips height = RoundToInt32(form.ReadLength(MemberProperty::Height));
      Engine().FormChangedSize(name, width, height);
      RunResizePass(name);
    }
  }
  RaiseResized();
}

void Fitwell::FormUnload() {
  StopFormSizeEnforcement();
}

void Fitwell::RunResizePass(const std::string& form_name) {
  container_.BeginResizePass();
  try {
    Engine().Resize(ResizeObjects(), form_name);
  } catch (...) {
    // The engine skips every failed step; what still escapes it leaves no pass open.
    container_.EndResizePass();
    throw;
  }
  container_.EndResizePass();
}

// A handler may connect or disconnect sinks, or resize the form again, while an event is raised:
// the event goes to the sinks connected when it started that are still connected.
template <class Event>
void Fitwell::RaiseEvent(Event&& event) {
  RaiseAtConnected(sinks_, event);
}

void Fitwell::RaiseBeforeResize(Boolean& cancel) {
  RaiseEvent([&](FitwellEvents& sink) { sink.BeforeResize(cancel); });
}

void Fitwell::RaiseResized() {
  RaiseEvent([](FitwellEvents& sink) { sink.Resized(); });
}

}  // namespace fitwell
