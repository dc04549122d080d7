#pragma once

// The members of every automation interface of Fitwell, in the order of their slots, with their
// identifiers, kinds and types. A read-write property has two slots, its put and its get, in the
// order its interface gives them. The dispatch classes find members and check calls here, and
// tools list the interfaces from here.

#include <fitwell/Export.h>
#include <fitwell/control/dispatch/Dispatch.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace fitwell::dispatch {

enum class ValueType {
  None,
  Boolean,
  Int32,
  Float32,
  String,
  Variant,
  Object,
  Enumerator,
  LeftPositionActions,
  TopPositionActions,
  WidthResizeActions,
  HeightResizeActions,
};

FITWELL_EXPORT std::string_view NameOf(ValueType type);

struct FITWELL_EXPORT Parameter {
  std::string_view name;
  ValueType type;
  bool by_reference = false;
};

// A method, or one half of a property.
struct FITWELL_EXPORT Slot {
  std::string_view name;
  DispId id;
  InvokeKind kind;
  // What a get or a method returns; what a put takes as its value, after the parameters.
  ValueType type;
  std::span<const Parameter> parameters;
  // Left out of a tool's listing of members, but callable.
  bool hidden = false;
};

struct FITWELL_EXPORT InterfaceInfo {
  std::string_view name;
  std::span<const Slot> slots;
};

// The stored fields' identifiers are in their table (control/RuleFields.h); these are the
// descriptions'.
namespace resize_object_id {
inline constexpr DispId kTopPositionActionDesc = 0x68030052;
inline constexpr DispId kLeftPositionActionDesc = 0x68030051;
inline constexpr DispId kWidthResizeActionDesc = 0x68030050;
inline constexpr DispId kHeightResizeActionDesc = 0x6803004f;
}  // namespace resize_object_id

namespace resize_objects_id {
inline constexpr DispId kItem = 0;
inline constexpr DispId kCount = 0x68030000;
inline constexpr DispId kNewEnum = -4;
inline constexpr DispId kExists = 0x60030006;
}  // namespace resize_objects_id

namespace tracking_id {
inline constexpr DispId kObjectName = 0x68030000;
inline constexpr DispId kLastKnownWidth = 0x68030001;
inline constexpr DispId kLastKnownHeight = 0x68030002;
inline constexpr DispId kLastKnownTop = 0x68030003;
inline constexpr DispId kLastKnownLeft = 0x68030004;
inline constexpr DispId kCurrentLeft = 0x68030005;
inline constexpr DispId kCurrentTop = 0x68030006;
inline constexpr DispId kCurrentWidth = 0x68030007;
inline constexpr DispId kCurrentHeight = 0x68030008;
inline constexpr DispId kHeightChange = 0x68030009;
inline constexpr DispId kWidthChange = 0x6803000a;
inline constexpr DispId kTopChange = 0x6803000b;
inline constexpr DispId kLeftChange = 0x6803000c;
}  // namespace tracking_id

namespace trackings_id {
inline constexpr DispId kAdd = 0x60030001;
inline constexpr DispId kItem = 0;
inline constexpr DispId kCount = 0x68030000;
inline constexpr DispId kRemove = 0x60030002;
inline constexpr DispId kNewEnum = -4;
inline constexpr DispId kExists = 0x60030005;
}  // namespace trackings_id

namespace fitwell_id {
// The identifier containers use for an About entry.
inline constexpr DispId kShowAbout = -552;
inline constexpr DispId kEnforceFormSize = 0x68030009;
inline constexpr DispId kEnabled = 0x68030008;
inline constexpr DispId kUseCurrentFormSizeAsMin = 0x68030007;
inline constexpr DispId kUseScreenSizeAsMax = 0x68030006;
inline constexpr DispId kMinFormSizeX = 0x68030005;
inline constexpr DispId kMinFormSizeY = 0x68030004;
inline constexpr DispId kMaxFormSizeX = 0x68030003;
inline constexpr DispId kMaxFormSizeY = 0x68030002;
inline constexpr DispId kResizeObjects = 0x68030000;
}  // namespace fitwell_id

namespace fitwell_events_id {
inline constexpr DispId kResized = 1;
inline constexpr DispId kBeforeResize = 2;
}  // namespace fitwell_events_id

// The enumerator that NewEnum returns is an interface of our own.
namespace enumerator_id {
inline constexpr DispId kNext = 1;
inline constexpr DispId kReset = 2;
}  // namespace enumerator_id

FITWELL_EXPORT const InterfaceInfo& ResizeObjectInterface();
FITWELL_EXPORT const InterfaceInfo& ResizeObjectsInterface();
FITWELL_EXPORT const InterfaceInfo& TrackingInterface();
FITWELL_EXPORT const InterfaceInfo& TrackingsInterface();
FITWELL_EXPORT const InterfaceInfo& FitwellInterface();
// What the host program's event sink answers to.
FITWELL_EXPORT const InterfaceInfo& FitwellEventsInterface();
FITWELL_EXPORT const InterfaceInfo& EnumeratorInterface();

// Every interface above, for tools.
FITWELL_EXPORT std::span<const InterfaceInfo* const> Interfaces();

// The identifier of the slot called name, letter case aside, or nullopt.
FITWELL_EXPORT std::optional<DispId> FindMemberId(const InterfaceInfo& info, std::string_view name);

// The slot a call reaches; raises when the interface has no such identifier, the member does not
// offer the kind, or the number of arguments is not the member's.
FITWELL_EXPORT const Slot& ResolveCall(const InterfaceInfo& info, DispId id, InvokeKind kind,
                                       std::size_t argument_count);

}  // namespace fitwell::dispatch
