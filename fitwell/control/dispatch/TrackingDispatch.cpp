/*
 * Reads and writes one geometry record by member identifier. After the call is checked, the name
 * is handled on its own because it is a string, and the numeric members go through kFields, which
 * pairs each identifier with a getter and a setter. A value is converted before its setter runs,
 * so a failed conversion leaves the record unchanged.
 */
#include <fitwell/control/dispatch/TrackingDispatch.h>

#include <fitwell/control/dispatch/MemberTable.h>

namespace fitwell::dispatch {

namespace {

namespace ids = tracking_id;

// The twelve numeric fields, each with its getter and setter.
struct Field {
  DispId id;
  Twips (ObjectSizePosTracking::*get)() const;
  void (ObjectSizePosTracking::*set)(Twips);
};

using T = ObjectSizePosTracking;
// Both halves of a property share one identifier, so one row serves get and put. A numeric member
// without a row here would read as Empty and ignore a put.
constexpr Field kFields[] = {
    {ids::kLastKnownWidth, &T::LastKnownWidth, &T::SetLastKnownWidth},
    {ids::kLastKnownHeight, &T::LastKnownHeight, &T::SetLastKnownHeight},
    {ids::kLastKnownTop, &T::LastKnownTop, &T::SetLastKnownTop},
    {ids::kLastKnownLeft, &T::LastKnownLeft, &T::SetLastKnownLeft},
    {ids::kCurrentLeft, &T::CurrentLeft, &T::SetCurrentLeft},
    {ids::kCurrentTop, &T::CurrentTop, &T::SetCurrentTop},
    {ids::kCurrentWidth, &T::CurrentWidth, &T::SetCurrentWidth},
    {ids::kCurrentHeight, &T::CurrentHeight, &T::SetCurrentHeight},
    {ids::kHeightChange, &T::HeightChange, &T::SetHeightChange},
    {ids::kWidthChange, &T::WidthChange, &T::SetWidthChange},
    {ids::kTopChange, &T::TopChange, &T::SetTopChange},
    {ids::kLeftChange, &T::LeftChange, &T::SetLeftChange},
};

}  // namespace

std::optional<DispId> TrackingDispatch::FindMember(std::string_view name) const {
  return FindMemberId(TrackingInterface(), name);
}

Variant TrackingDispatch::Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) {
  ResolveCall(TrackingInterface(), id, kind, arguments.size());
  ObjectSizePosTracking& record = *record_;
  // Whatever is not a plain put is treated as a read below.
  const bool put = kind == InvokeKind::PropertyPut;
  if (id == ids::kObjectName) {
    if (!put) return Variant::OfString(record.ObjectName());
    record.SetObjectName(arguments[0].AsString());
    return {};
  }
  for (const Field& field : kFields) {
    if (field.id != id) continue;
    if (!put) return Variant::OfInt32((record.*field.get)());
    (record.*field.set)(arguments[0].AsInt32());
    break;
  }
  return {};
}

}  // namespace fitwell::dispatch
