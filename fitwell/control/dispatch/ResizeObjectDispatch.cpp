#include <fitwell/control/dispatch/ResizeObjectDispatch.h>

#include <fitwell/control/dispatch/MemberTable.h>

namespace fitwell::dispatch {

namespace {

namespace ids = resize_object_id;

Variant Get(const ResizeObject& rule, DispId member) {
  switch (member) {
    case ids::kWidthPercentageAmount:
      return Variant::OfFloat(rule.WidthPercentageAmount());
    case ids::kHeightPercentageAmount:
      return Variant::OfFloat(rule.HeightPercentageAmount());
    case ids::kLeftPercentageAmount:
      return Variant::OfFloat(rule.LeftPercentageAmount());
    case ids::kTopPercentageAmount:
      return Variant::OfFloat(rule.TopPercentageAmount());
    case ids::kUseCurrentLeft:
      return Variant::OfBoolean(rule.UseCurrentLeft());
    case ids::kUseCurrentTop:
      return Variant::OfBoolean(rule.UseCurrentTop());
    case ids::kUseCurrentWidth:
      return Variant::OfBoolean(rule.UseCurrentWidth());
    case ids::kUseCurrentHeight:
      return Variant::OfBoolean(rule.UseCurrentHeight());
    case ids::kMinLeftTwips:
      return Variant::OfInt32(rule.MinLeftTwips());
    case ids::kMinTopTwips:
      return Variant::OfInt32(rule.MinTopTwips());
    case ids::kMinimumHeightTwips:
      return Variant::OfInt32(rule.MinimumHeightTwips());
    case ids::kMinimumWidthTwips:
      return Variant::OfInt32(rule.MinimumWidthTwips());
    case ids::kHeightResizeAction:
      return Variant::OfInt32(rule.HeightResizeAction());
    case ids::kWidthResizeAction:
      return Variant::OfInt32(rule.WidthResizeAction());
    case ids::kTopPositionAction:
      return Variant::OfInt32(rule.TopPositionAction());
    case ids::kLeftPositionAction:
      return Variant::OfInt32(rule.LeftPositionAction());
    case ids::kActive:
      return Variant::OfBoolean(rule.Active());
    case ids::kObjectName:
      return Variant::OfString(rule.ObjectName());
    case ids::kTopPositionActionDesc:
      return Variant::OfString(rule.TopPositionActionDesc());
    case ids::kLeftPositionActionDesc:
      return Variant::OfString(rule.LeftPositionActionDesc());
    case ids::kWidthResizeActionDesc:
      return Variant::OfString(rule.WidthResizeActionDesc());
    case ids::kHeightResizeActionDesc:
      return Variant::OfString(rule.HeightResizeActionDesc());
  }
  return {};
}

// Actions are stored as given, also outside their enumeration.
void Put(ResizeObject& rule, DispId member, const Variant& value) {
  switch (member) {
    case ids::kWidthPercentageAmount:
      return rule.SetWidthPercentageAmount(value.AsFloat());
    case ids::kHeightPercentageAmount:
      return rule.SetHeightPercentageAmount(value.AsFloat());
    case ids::kLeftPercentageAmount:
      return rule.SetLeftPercentageAmount(value.AsFloat());
    case ids::kTopPercentageAmount:
      return rule.SetTopPercentageAmount(value.AsFloat());
    case ids::kUseCurrentLeft:
      return rule.SetUseCurrentLeft(value.AsBoolean());
    case ids::kUseCurrentTop:
      return rule.SetUseCurrentTop(value.AsBoolean());
    case ids::kUseCurrentWidth:
      return rule.SetUseCurrentWidth(value.AsBoolean());
    case ids::kUseCurrentHeight:
      return rule.SetUseCurrentHeight(value.AsBoolean());
    case ids::kMinLeftTwips:
      return rule.SetMinLeftTwips(value.AsInt32());
    case ids::kMinTopTwips:
      return rule.SetMinTopTwips(value.AsInt32());
    case ids::kMinimumHeightTwips:
      return rule.SetMinimumHeightTwips(value.AsInt32());
    case ids::kMinimumWidthTwips:
      return rule.SetMinimumWidthTwips(value.AsInt32());
    case ids::kHeightResizeAction:
      return rule.SetHeightResizeAction(static_cast<HeightResizeActions>(value.AsInt32()));
    case ids::kWidthResizeAction:
      return rule.SetWidthResizeAction(static_cast<WidthResizeActions>(value.AsInt32()));
    case ids::kTopPositionAction:
      return rule.SetTopPositionAction(static_cast<TopPositionActions>(value.AsInt32()));
    case ids::kLeftPositionAction:
      return rule.SetLeftPositionAction(static_cast<LeftPositionActions>(value.AsInt32()));
    case ids::kActive:
      return rule.SetActive(value.AsBoolean());
  }
}

}  // namespace

std::optional<DispId> ResizeObjectDispatch::FindMember(std::string_view name) const {
  return FindMemberId(ResizeObjectInterface(), name);
}

Variant ResizeObjectDispatch::Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) {
  ResolveCall(ResizeObjectInterface(), id, kind, arguments.size());
  if (kind == InvokeKind::PropertyPut) {
    Put(*rule_, id, arguments[0]);
    return {};
  }
  return Get(*rule_, id);
}

}  // namespace fitwell::dispatch
