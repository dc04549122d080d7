/*
 * Describes the automation interfaces as constant tables of slots, one slot for each way a member
 * can be called, and answers from them which identifier a name has and whether a call fits.
 * Enumerator and FitwellDispatch look names up with FindMemberId and pass each call through
 * ResolveCall before they touch an argument, so a call that no slot allows never reaches the
 * object. The rule's table is computed from kRuleFields at compile time; the others are written
 * out. A read-write member has two slots with the same name and identifier, which both searches
 * rely on.
 */
#include <fitwell/control/dispatch/MemberTable.h>

#include <fitwell/control/RuleFields.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace fitwell::dispatch {

// The numbers go by their Visual Basic names: Long is its 32-bit integer and Single its 32-bit
// float.
std::string_view NameOf(ValueType type) {
  switch (type) {
    case ValueType::None:
      return "none";
    case ValueType::Boolean:
      return "Boolean";
    case ValueType::Int32:
      return "Long";
    case ValueType::Float32:
      return "Single";
    case ValueType::String:
      return "String";
    case ValueType::Variant:
      return "Variant";
    case ValueType::Object:
      return "Object";
    case ValueType::Enumerator:
      return "Enumerator";
    case ValueType::LeftPositionActions:
      return "LeftPositionActions";
    case ValueType::TopPositionActions:
      return "TopPositionActions";
    case ValueType::WidthResizeActions:
      return "WidthResizeActions";
    case ValueType::HeightResizeActions:
      return "HeightResizeActions";
  }
  return "unknown";
}

namespace {

// The parameters come as a span, which owns nothing, so pass an array that lives as long as the
// table, such as kIndexKey.
constexpr Slot Get(std::string_view name, DispId id, ValueType type,
                   std::span<const Parameter> parameters = {}, bool hidden = false) {
  return {name, id, InvokeKind::PropertyGet, type, parameters, hidden};
}

// Lists no parameters, although a put takes the new value: ResolveCall adds that one itself. The
// type is that of the new value.
constexpr Slot Put(std::string_view name, DispId id, ValueType type) {
  return {name, id, InvokeKind::PropertyPut, type, {}, false};
}

constexpr Slot Method(std::string_view name, DispId id, ValueType type,
                      std::span<const Parameter> parameters = {}) {
  return {name, id, InvokeKind::Method, type, parameters, false};
}

constexpr Parameter kIndexKey[] = {{"vntIndexKey", ValueType::Variant}};

// The slot type of a stored field: an action is typed by its axis' enumeration.
constexpr ValueType SlotType(const RuleField& field) {
  // Tested before the stored type, because actions are stored as Int32 and would otherwise come
  // out as plain numbers: LeftPositionAction gives LeftPositionActions, while MinLeftTwips, also
  // Int32 and on the same axis, falls through to Int32.
  if (field.value == RuleValue::Action) {
    switch (field.edge) {
      case Edge::Left:
        return ValueType::LeftPositionActions;
      case Edge::Top:
        return ValueType::TopPositionActions;
      case Edge::Width:
        return ValueType::WidthResizeActions;
      case Edge::Height:
        return ValueType::HeightResizeActions;
    }
  }
  switch (field.type) {
    case StoredType::Bool:
      return ValueType::Boolean;
    case StoredType::Int32:
      return ValueType::Int32;
    case StoredType::Float32:
      return ValueType::Float32;
    case StoredType::String:
      break;
  }
  return ValueType::String;
}

// The stored fields by descending identifier, as the interface lists them, each read-write one
// put, then get (the name can only be read); then the four descriptions.
constexpr std::array<Slot, 2 * kRuleFields.size() - 1 + 4> ResizeObjectSlots() {
  // A copy, since kRuleFields is constant and its own order is the one a save writes.
  std::array<RuleField, kRuleFields.size()> fields = kRuleFields;
  // No two fields share an identifier, so the order is fully determined: WidthPercentageAmount
  // (0x68030045) comes first and ObjectName (0x68030023) last.
  std::sort(fields.begin(), fields.end(),
            [](const RuleField& a, const RuleField& b) { return a.dispid > b.dispid; });
  // Two slots for each of the 18 fields, less the put that the name lacks, plus the four
  // descriptions: 2 * 18 - 1 + 4 = 39. Writing more slots than that would fail to compile, because
  // the table is a constant expression; writing fewer would leave empty slots at the end.
  std::array<Slot, 2 * kRuleFields.size() - 1 + 4> slots{};
  std::size_t n = 0;
  for (const RuleField& field : fields) {
    if (field.value != RuleValue::ObjectName) {
      slots[n++] = Put(field.name, field.dispid, SlotType(field));
    }
    slots[n++] = Get(field.name, field.dispid, SlotType(field));
  }
  namespace ro = resize_object_id;
  // The descriptions are not stored fields, so they are added by hand, and with a get alone they
  // are read-only.
  slots[n++] = Get("TopPositionActionDesc", ro::kTopPositionActionDesc, ValueType::String);
  slots[n++] = Get("LeftPositionActionDesc", ro::kLeftPositionActionDesc, ValueType::String);
  slots[n++] = Get("WidthResizeActionDesc", ro::kWidthResizeActionDesc, ValueType::String);
  slots[n++] = Get("HeightResizeActionDesc", ro::kHeightResizeActionDesc, ValueType::String);
  return slots;
}
// Kept as a named constant so that the array outlives the interface description that refers to it.
constexpr auto kResizeObjectSlots = ResizeObjectSlots();

namespace ros = resize_objects_id;
constexpr Slot kResizeObjectsSlots[] = {
    Get("Item", ros::kItem, ValueType::Object, kIndexKey),
    Get("Count", ros::kCount, ValueType::Int32),
    Get("NewEnum", ros::kNewEnum, ValueType::Enumerator, {}, true),
    Method("Exists", ros::kExists, ValueType::Boolean, kIndexKey),
};

// Each pair written before read.
namespace tr = tracking_id;
// Unlike a rule's name, the ObjectName of a tracking can be written as well as read.
constexpr Slot kTrackingSlots[] = {
    Put("LeftChange", tr::kLeftChange, ValueType::Int32),
    Get("LeftChange", tr::kLeftChange, ValueType::Int32),
    Put("TopChange", tr::kTopChange, ValueType::Int32),
    Get("TopChange", tr::kTopChange, ValueType::Int32),
    Put("WidthChange", tr::kWidthChange, ValueType::Int32),
    Get("WidthChange", tr::kWidthChange, ValueType::Int32),
    Put("HeightChange", tr::kHeightChange, ValueType::Int32),
    Get("HeightChange", tr::kHeightChange, ValueType::Int32),
    Put("CurrentHeight", tr::kCurrentHeight, ValueType::Int32),
    Get("CurrentHeight", tr::kCurrentHeight, ValueType::Int32),
    Put("CurrentWidth", tr::kCurrentWidth, ValueType::Int32),
    Get("CurrentWidth", tr::kCurrentWidth, ValueType::Int32),
    Put("CurrentTop", tr::kCurrentTop, ValueType::Int32),
    Get("CurrentTop", tr::kCurrentTop, ValueType::Int32),
    Put("CurrentLeft", tr::kCurrentLeft, ValueType::Int32),
    Get("CurrentLeft", tr::kCurrentLeft, ValueType::Int32),
    Put("LastKnownLeft", tr::kLastKnownLeft, ValueType::Int32),
    Get("LastKnownLeft", tr::kLastKnownLeft, ValueType::Int32),
    Put("LastKnownTop", tr::kLastKnownTop, ValueType::Int32),
    Get("LastKnownTop", tr::kLastKnownTop, ValueType::Int32),
    Put("LastKnownHeight", tr::kLastKnownHeight, ValueType::Int32),
    Get("LastKnownHeight", tr::kLastKnownHeight, ValueType::Int32),
    Put("LastKnownWidth", tr::kLastKnownWidth, ValueType::Int32),
    Get("LastKnownWidth", tr::kLastKnownWidth, ValueType::Int32),
    Put("ObjectName", tr::kObjectName, ValueType::String),
    Get("ObjectName", tr::kObjectName, ValueType::String),
};

// Passed by reference and only read.
constexpr Parameter kTrackingAddParameters[] = {
    {"ObjectName", ValueType::String, true},     {"LastKnownWidth", ValueType::Int32, true},
    {"LastKnownHeight", ValueType::Int32, true}, {"LastKnownTop", ValueType::Int32, true},
    {"LastKnownLeft", ValueType::Int32, true},   {"CurrentLeft", ValueType::Int32, true},
    {"CurrentTop", ValueType::Int32, true},      {"CurrentWidth", ValueType::Int32, true},
    {"CurrentHeight", ValueType::Int32, true},
};

namespace trs = trackings_id;
constexpr Slot kTrackingsSlots[] = {
    Method("Add", trs::kAdd, ValueType::Object, kTrackingAddParameters),
    Get("Item", trs::kItem, ValueType::Object, kIndexKey),
    Get("Count", trs::kCount, ValueType::Int32),
    Method("Remove", trs::kRemove, ValueType::None, kIndexKey),
    Get("NewEnum", trs::kNewEnum, ValueType::Enumerator, {}, true),
    Method("Exists", trs::kExists, ValueType::Boolean, kIndexKey),
};

// Each read-write property: get, then put.
namespace fw = fitwell_id;
// ResizeObjects has no put slot, so assigning to it raises as read-only.
constexpr Slot kFitwellSlots[] = {
    Method("ShowAbout", fw::kShowAbout, ValueType::None),
    Get("EnforceFormSize", fw::kEnforceFormSize, ValueType::Boolean),
    Put("EnforceFormSize", fw::kEnforceFormSize, ValueType::Boolean),
    Get("Enabled", fw::kEnabled, ValueType::Boolean),
    Put("Enabled", fw::kEnabled, ValueType::Boolean),
    Get("UseCurrentFormSizeAsMin", fw::kUseCurrentFormSizeAsMin, ValueType::Boolean),
    Put("UseCurrentFormSizeAsMin", fw::kUseCurrentFormSizeAsMin, ValueType::Boolean),
    Get("UseScreenSizeAsMax", fw::kUseScreenSizeAsMax, ValueType::Boolean),
    Put("UseScreenSizeAsMax", fw::kUseScreenSizeAsMax, ValueType::Boolean),
    Get("MinFormSizeX", fw::kMinFormSizeX, ValueType::Int32),
    Put("MinFormSizeX", fw::kMinFormSizeX, ValueType::Int32),
    Get("MinFormSizeY", fw::kMinFormSizeY, ValueType::Int32),
    Put("MinFormSizeY", fw::kMinFormSizeY, ValueType::Int32),
    Get("MaxFormSizeX", fw::kMaxFormSizeX, ValueType::Int32),
    Put("MaxFormSizeX", fw::kMaxFormSizeX, ValueType::Int32),
    Get("MaxFormSizeY", fw::kMaxFormSizeY, ValueType::Int32),
    Put("MaxFormSizeY", fw::kMaxFormSizeY, ValueType::Int32),
    Get("ResizeObjects", fw::kResizeObjects, ValueType::Variant),
};

// By reference, because EventForwarder reads the argument back after the call to learn what the
// sink wrote.
constexpr Parameter kCancel[] = {{"Cancel", ValueType::Boolean, true}};

// These members are called on the host's sink, not on the control: EventForwarder invokes them by
// identifier.
constexpr Slot kFitwellEventsSlots[] = {
    Method("Resized", fitwell_events_id::kResized, ValueType::None),
    Method("BeforeResize", fitwell_events_id::kBeforeResize, ValueType::None, kCancel),
};

// Next writes the next item to its argument and answers whether there was one.
constexpr Parameter kNextItem[] = {{"Item", ValueType::Variant, true}};

constexpr Slot kEnumeratorSlots[] = {
    Method("Next", enumerator_id::kNext, ValueType::Boolean, kNextItem),
    Method("Reset", enumerator_id::kReset, ValueType::None),
};

// The name given here is the one that error messages show before the member.
constexpr InterfaceInfo kResizeObject{"_ResizeObject", kResizeObjectSlots};
constexpr InterfaceInfo kResizeObjects{"_ResizeObjects", kResizeObjectsSlots};
constexpr InterfaceInfo kTracking{"_ObjectSizePosTracking", kTrackingSlots};
constexpr InterfaceInfo kTrackings{"_ObjectSizePosTrackings", kTrackingsSlots};
constexpr InterfaceInfo kFitwell{"_Fitwell", kFitwellSlots};
constexpr InterfaceInfo kFitwellEvents{"__Fitwell", kFitwellEventsSlots};
constexpr InterfaceInfo kEnumerator{"Enumerator", kEnumeratorSlots};

// An interface described above but left out of this list would still work through its own
// accessor, yet be absent from Interfaces.
constexpr const InterfaceInfo* kInterfaces[] = {
    &kFitwell,  &kFitwellEvents, &kResizeObject, &kResizeObjects,
    &kTracking, &kTrackings,     &kEnumerator,
};

// Negative identifiers print in decimal and the others in hexadecimal, so -4 gives "-4" and
// 0x68030023 gives "0x68030023". The longest text, "-2147483648", has 11 characters and fits with
// its terminator.
std::string IdText(DispId id) {
  char text[16];
  std::snprintf(text, sizeof text, id < 0 ? "%d" : "0x%x", id);
  return text;
}

// Gives, for example, "_ResizeObject.ObjectName".
std::string MemberText(const InterfaceInfo& info, const Slot& slot) {
  return std::string(info.name) + "." + std::string(slot.name);
}

}  // namespace

// This and the accessors below return references to constants that last for the whole program, so
// callers may keep them.
const InterfaceInfo& ResizeObjectInterface() {
  return kResizeObject;
}
const InterfaceInfo& ResizeObjectsInterface() {
  return kResizeObjects;
}
const InterfaceInfo& TrackingInterface() {
  return kTracking;
}
const InterfaceInfo& TrackingsInterface() {
  return kTrackings;
}
const InterfaceInfo& FitwellInterface() {
  return kFitwell;
}
const InterfaceInfo& FitwellEventsInterface() {
  return kFitwellEvents;
}
const InterfaceInfo& EnumeratorInterface() {
  return kEnumerator;
}

std::span<const InterfaceInfo* const> Interfaces() {
  return kInterfaces;
}

// The first slot with the name is enough, since the put and the get of a member carry the same
// identifier. The hidden mark is not consulted, so NewEnum is found like the rest.
std::optional<DispId> FindMemberId(const InterfaceInfo& info, std::string_view name) {
  for (const Slot& slot : info.slots) {
    if (EqualIgnoringCase(slot.name, name)) return slot.id;
  }
  return std::nullopt;
}

// Finds the slot that matches both identifier and kind, and raises when there is none or the count
// is wrong. Argument types are not checked here; a value that does not convert fails later, when
// the dispatch reads it.
const Slot& ResolveCall(const InterfaceInfo& info, DispId id, InvokeKind kind,
                        std::size_t argument_count) {
  const Slot* member = nullptr;
  for (const Slot& slot : info.slots) {
    if (slot.id != id) continue;
    // Remembered even when the kind differs, so that the messages after the loop can tell an
    // unknown identifier from a known member called the wrong way.
    member = &slot;
    if (slot.kind != kind) continue;
    // Putting Enabled expects 0 + 1 = 1 argument, getting Item expects 1 + 0 = 1, and calling Add
    // on the trackings expects 9.
    const std::size_t expected = slot.parameters.size() + (kind == InvokeKind::PropertyPut ? 1 : 0);
    if (argument_count != expected) {
      Raise("wrong number of arguments: " + MemberText(info, slot) + " takes " +
            std::to_string(expected) + ", given " + std::to_string(argument_count));
    }
    return slot;
  }
  // Must come before the checks below, which dereference member.
  if (member == nullptr) Raise(std::string(info.name) + " has no member " + IdText(id));
  // A put slot would have returned or raised inside the loop, so reaching this point with a put
  // means the member has none. Putting a rule's ObjectName ends here; putting Exists, a method,
  // gets the general message below.
  if (kind == InvokeKind::PropertyPut && member->kind == InvokeKind::PropertyGet) {
    Raise(MemberText(info, *member) + " is read-only");
  }
  Raise(MemberText(info, *member) + " does not take a " + std::string(NameOf(kind)));
}

}  // namespace fitwell::dispatch
