#include <fitwell/control/Fitwell.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <algorithm>

namespace fitwell {

Fitwell::Fitwell(Container& container, AboutBox* about) : container_(container), about_(about) {}

Fitwell::~Fitwell() {
  // The form must not deliver events to a control that is gone.
  if (Form* form = HostForm()) form->Unsubscribe(*this);
}

void Fitwell::ShowAbout() {
  if (about_ != nullptr) about_->ShowModal();
}

// Every setter stores its value, then does its work, then marks the settings as changed.

void Fitwell::SetEnforceFormSize(Boolean value) {
  enforce_form_size_ = value;
  if (value == kTrue) {
    StartFormSizeEnforcement();
  } else {
    StopFormSizeEnforcement();
  }
  MarkPropertiesChanged();
}

void Fitwell::SetEnabled(Boolean value) {
  enabled_ = value;
  if (value != kFalse) {
    if (rules_synchronised_ == kFalse) SyncRules(kTrue);
    // No form size change is recorded first: the pass applies the last one once more.
    RunResizePass(HostFormName());
  }
  MarkPropertiesChanged();
}

void Fitwell::SetUseCurrentFormSizeAsMin(Boolean value) {
  use_current_form_size_as_min_ = value;
  // Whatever the value, the form's size now becomes the minimum.
  for (const auto& member : container_.ParentControls()) {
    Form* form = member->AsForm();
    if (form == nullptr) continue;
    SetMinFormSizeX(RoundToInt32(form->ReadLength(MemberProperty::Width)));
    SetMinFormSizeY(RoundToInt32(form->ReadLength(MemberProperty::Height)));
    break;
  }
  MarkPropertiesChanged();
}

void Fitwell::SetUseScreenSizeAsMax(Boolean value) {
  use_screen_size_as_max_ = value;
  if (value == kTrue) {
    const Screen& screen = container_.TheScreen();
    SetMaxFormSizeX(RoundToInt32(screen.Width()));
    SetMaxFormSizeY(RoundToInt32(screen.Height()));
  }
  MarkPropertiesChanged();
}

// A running enforcement keeps the limits it started with until it is started again.
void Fitwell::SetMinFormSizeX(Twips value) {
  min_form_size_x_ = value;
  MarkPropertiesChanged();
}

void Fitwell::SetMinFormSizeY(Twips value) {
  min_form_size_y_ = value;
  MarkPropertiesChanged();
}

void Fitwell::SetMaxFormSizeX(Twips value) {
  max_form_size_x_ = value;
  MarkPropertiesChanged();
}

void Fitwell::SetMaxFormSizeY(Twips value) {
  max_form_size_y_ = value;
  MarkPropertiesChanged();
}

const std::shared_ptr<fitwell::ResizeObjects>& Fitwell::ResizeObjects() {
  if (!rules_) rules_ = std::make_shared<fitwell::ResizeObjects>();
  return rules_;
}

void Fitwell::Connect(FitwellEvents& sink) {
  if (std::find(sinks_.begin(), sinks_.end(), &sink) == sinks_.end()) sinks_.push_back(&sink);
}

void Fitwell::Disconnect(FitwellEvents& sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), &sink), sinks_.end());
}

void Fitwell::MarkPropertiesChanged() {
  container_.PropertyChanged();
}

DezazeDeposition& Fitwell::Engine() {
  if (!engine_) engine_ = std::make_unique<DezazeDeposition>();
  return *engine_;
}

void Fitwell::SetHostForm(std::shared_ptr<Member> form) {
  if (Form* held = HostForm()) held->Unsubscribe(*this);
  host_form_ = std::move(form);
  if (Form* held = HostForm()) held->Subscribe(*this);
}

Form& Fitwell::HeldForm() const {
  Form* form = HostForm();
  if (form == nullptr) {
    Raise(
        "Fitwell holds no host form: it takes hold of its form only when loaded while the form "
        "runs");
  }
  return *form;
}

std::string Fitwell::HostFormName() const {
  return HeldForm().ReadName();
}

}  // namespace fitwell
