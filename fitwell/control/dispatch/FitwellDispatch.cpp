/*
 * Translates identifiers into calls on the control. Invoke has ResolveCall check identifier, kind
 * and argument count against the interface's table, then sends puts to one switch and everything
 * else to a second. The rule collection goes out as a dispatch of its own, which is kept between
 * reads.
 */
#include <fitwell/control/dispatch/FitwellDispatch.h>

#include <fitwell/control/dispatch/MemberTable.h>

namespace fitwell::dispatch {

namespace ids = fitwell_id;

std::optional<DispId> FitwellDispatch::FindMember(std::string_view name) const {
  return FindMemberId(FitwellInterface(), name);
}

Variant FitwellDispatch::Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) {
  ResolveCall(FitwellInterface(), id, kind, arguments.size());
  Fitwell& control = *control_;
  if (kind == InvokeKind::PropertyPut) {
    // Exactly one argument is certain here, since ResolveCall raises for a put with any other
    // count.
    const Variant& value = arguments[0];
    switch (id) {
      case ids::kEnforceFormSize:
        control.SetEnforceFormSize(value.AsBoolean());
        break;
      case ids::kEnabled:
        control.SetEnabled(value.AsBoolean());
        break;
      case ids::kUseCurrentFormSizeAsMin:
        control.SetUseCurrentFormSizeAsMin(value.AsBoolean());
        break;
      case ids::kUseScreenSizeAsMax:
        control.SetUseScreenSizeAsMax(value.AsBoolean());
        break;
      case ids::kMinFormSizeX:
        control.SetMinFormSizeX(value.AsInt32());
        break;
      case ids::kMinFormSizeY:
        control.SetMinFormSizeY(value.AsInt32());
        break;
      case ids::kMaxFormSizeX:
        control.SetMaxFormSizeX(value.AsInt32());
        break;
      case ids::kMaxFormSizeY:
        control.SetMaxFormSizeY(value.AsInt32());
        break;
    }
    return {};
  }
  // The kind needs no second look: in the table ShowAbout has only a method slot, and no other
  // member here has one.
  switch (id) {
    case ids::kShowAbout:
      control.ShowAbout();
      return {};
    case ids::kEnforceFormSize:
      return Variant::OfBoolean(control.EnforceFormSize());
    case ids::kEnabled:
      return Variant::OfBoolean(control.Enabled());
    case ids::kUseCurrentFormSizeAsMin:
      return Variant::OfBoolean(control.UseCurrentFormSizeAsMin());
    case ids::kUseScreenSizeAsMax:
      return Variant::OfBoolean(control.UseScreenSizeAsMax());
    case ids::kMinFormSizeX:
      return Variant::OfInt32(control.MinFormSizeX());
    case ids::kMinFormSizeY:
      return Variant::OfInt32(control.MinFormSizeY());
    case ids::kMaxFormSizeX:
      return Variant::OfInt32(control.MaxFormSizeX());
    case ids::kMaxFormSizeY:
      return Variant::OfInt32(control.MaxFormSizeY());
    case ids::kResizeObjects:
      return RulesReference();
  }
  return {};
}

Variant FitwellDispatch::RulesReference() {
  const std::shared_ptr<ResizeObjects>& rules = control_->ResizeObjects();
  // Compares the collections by pointer. The first read makes the dispatch and later reads return
  // it; a new one replaces it only when the control holds another collection than the one it
  // wraps.
  if (!rules_ || rules_->Rules() != rules) rules_ = std::make_shared<ResizeObjectsDispatch>(rules);
  return Variant::OfObject(rules_);
}

}  // namespace fitwell::dispatch
