#pragma once

// The Fitwell control: its settings, its rules and its engine; what it does on the container's
// notifications and on its host form's events. Event handlers and setters catch nothing: a
// failure reaches the caller as fitwell::Error.

#include <fitwell/Export.h>
#include <fitwell/control/AboutBox.h>
#include <fitwell/control/FitwellEvents.h>
#include <fitwell/engine/DezazeDeposition.h>
#include <fitwell/host/Container.h>
#include <fitwell/host/Form.h>
#include <fitwell/host/PropertyBag.h>
#include <fitwell/model/ResizeObjects.h>

#include <memory>
#include <vector>

namespace fitwell {

class FITWELL_EXPORT Fitwell : private FormEvents {
 public:
  // The container outlives the control; about may be null (ShowAbout then does nothing).
  explicit Fitwell(Container& container, AboutBox* about = nullptr);
  ~Fitwell() override;
  Fitwell(const Fitwell&) = delete;
  Fitwell& operator=(const Fitwell&) = delete;

  // The public surface, reachable by host programs. Each Boolean setter also takes a C++ bool,
  // true as -1 and false as 0; an int fails to compile, since 1 is neither (Types.h).
  void ShowAbout();
  Boolean EnforceFormSize() const { return enforce_form_size_; }
  void SetEnforceFormSize(Boolean value);
  void SetEnforceFormSize(bool value) { SetEnforceFormSize(ToBoolean(value)); }
  Boolean Enabled() const { return enabled_; }
  void SetEnabled(Boolean value);
  void SetEnabled(bool value) { SetEnabled(ToBoolean(value)); }
  Boolean UseCurrentFormSizeAsMin() const { return use_current_form_size_as_min_; }
  void SetUseCurrentFormSizeAsMin(Boolean value);
  void SetUseCurrentFormSizeAsMin(bool value) { SetUseCurrentFormSizeAsMin(ToBoolean(value)); }
  Boolean UseScreenSizeAsMax() const { return use_screen_size_as_max_; }
  void SetUseScreenSizeAsMax(Boolean value);
  void SetUseScreenSizeAsMax(bool value) { SetUseScreenSizeAsMax(ToBoolean(value)); }
  Twips MinFormSizeX() const { return min_form_size_x_; }
  void SetMinFormSizeX(Twips value);
  Twips MinFormSizeY() const { return min_form_size_y_; }
  void SetMinFormSizeY(Twips value);
  Twips MaxFormSizeX() const { return max_form_size_x_; }
  void SetMaxFormSizeX(Twips value);
  Twips MaxFormSizeY() const { return max_form_size_y_; }
  void SetMaxFormSizeY(Twips value);
  // The live rule collection, created empty on first use; the same object on every call.
  const std::shared_ptr<fitwell::ResizeObjects>& ResizeObjects();

  // The host program's event sinks, raised in the order they connected.
  void Connect(FitwellEvents& sink);
  void Disconnect(FitwellEvents& sink);

  // The container's notifications.
  void InitProperties();
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag);
  // The control's own size changed.
  void Resize();
  void Terminate();

  // Rule synchronisation: brings the rules in step with the form's controls as they are now. Each
  // rule is linked to its control, a control without a rule gets a new one that keeps it where it
  // is, the rules of controls that are gone are dropped when remove_missing, and the minimums
  // marked "use current" are read again from the controls. While the form runs the engine then
  // captures the geometry that the next resize starts from, and the rules count as synchronised,
  // so that the form's Load does not synchronise them again. A failure reaches the caller. On a
  // form that runs and has loaded, MembershipChanged is the call after adding, renaming or
  // deleting controls: this one takes the present geometry as the new starting point and, where
  // a minimum is marked "use current", as the minimum.
  void SyncRules(Boolean remove_missing);
  void SyncRules(bool remove_missing) { SyncRules(ToBoolean(remove_missing)); }
  // The same without the capture and without counting the rules as synchronised: rules for a form
  // that has not loaded yet, whose geometry is not settled, so that a program can set them before
  // the form first shows. The form's Load still synchronises and captures.
  void UpdateRuleList(Boolean remove_missing);
  void UpdateRuleList(bool remove_missing) { UpdateRuleList(ToBoolean(remove_missing)); }
  // The rules follow controls that joined, left or were renamed, and nothing else changes: a
  // control without a rule gets a new one that keeps it where it is, the rule of a control that is
  // gone is dropped, and a renamed control's rule (the one linked to it) is held under its new key
  // with its settings, unless another rule holds that key (which then takes the control). No
  // minimum is read again. While the form runs the engine keeps its records and their starting
  // point, drops those of gone controls and records the present geometry of new ones, so that the
  // next resize goes on from the last. For a form that has loaded; a member whose name or
  // geometry cannot be read is passed over, and nothing reaches the caller.
  void MembershipChanged();
  Boolean RulesSynchronised() const { return rules_synchronised_; }

  // The host form's events, delivered while the control holds the form. Public so that a
  // platform adapter can forward them; the form itself calls them through FormEvents.
  void FormLoad();
  void FormResize();
  void FormUnload();

 private:
  // The property page and the system's tools reach the members below through it.
  friend class FitwellInternals;

  void MarkPropertiesChanged();
  // The form whose events the control receives, or null.
  Form* HostForm() const { return host_form_ ? host_form_->AsForm() : nullptr; }
  // The engine, created on first use.
  DezazeDeposition& Engine();
  void StartFormSizeEnforcement();
  void StopFormSizeEnforcement();

  void OnLoad() override { FormLoad(); }
  void OnResize() override { FormResize(); }
  void OnUnload() override { FormUnload(); }
  void SetHostForm(std::shared_ptr<Member> form);
  // The held form, and its Name; both raise when the control holds no form.
  Form& HeldForm() const;
  std::string HostFormName() const;
  template <class Event>
  void RaiseEvent(Event&& event);
  void RaiseBeforeResize(Boolean& cancel);
  void RaiseResized();
  // The engine's resize pass, inside the container's begin and end of a pass.
  void RunResizePass(const std::string& form_name);

  Container& container_;
  AboutBox* about_;
  std::vector<FitwellEvents*> sinks_;

  std::shared_ptr<fitwell::ResizeObjects> rules_;
  std::unique_ptr<DezazeDeposition> engine_;
  Boolean rules_synchronised_ = kFalse;
  Boolean enforce_form_size_ = kFalse;
  Boolean use_current_form_size_as_min_ = kFalse;
  Twips min_form_size_x_ = 0;
  Twips min_form_size_y_ = 0;
  Twips max_form_size_x_ = 0;
  Twips max_form_size_y_ = 0;
  Boolean enabled_ = kFalse;
  Boolean use_screen_size_as_max_ = kFalse;
  std::shared_ptr<Member> host_form_;
};

}  // namespace fitwell
