/*
 * Reads and writes properties by name through the dispatch interface, taking stored values in and
 * giving JSON out. A write finds the name's id in the interface's member table, converts the value
 * to the type its put slot declares and invokes it; a read invokes the getter and turns the
 * variant it returns into JSON. A rule is first fetched from the control's ResizeObjects
 * collection, then written the same way as the control.
 */
#include <cli/stage/AutomationCalls.h>

#include <cli/formfile/JsonNumbers.h>
#include <fitwell/control/dispatch/MemberTable.h>
#include <fitwell/host/Failure.h>

namespace fitwell::cli {

namespace {

using dispatch::InvokeKind;
using dispatch::ValueType;
using dispatch::Variant;

// The slot's declared type picks the conversion, whatever type the value came in; the four action
// types travel as Int32. A type without a case raises an error naming the property and the value's
// own type.
Variant Converted(const BagValue& value, ValueType type, const std::string& property) {
  switch (type) {
    case ValueType::Boolean:
      return Variant::OfBoolean(BagValueToBoolean(value));
    case ValueType::Int32:
    case ValueType::LeftPositionActions:
    case ValueType::TopPositionActions:
    case ValueType::WidthResizeActions:
    case ValueType::HeightResizeActions:
      return Variant::OfInt32(BagValueToInt32(value));
    case ValueType::Float32:
      return Variant::OfFloat(BagValueToFloat(value));
    case ValueType::String:
      return Variant::OfString(BagValueToString(value));
    default:
      Raise(property + " cannot be assigned a " + std::string(TypeNameOf(value)));
  }
}

void Put(dispatch::Dispatch& object, const dispatch::InterfaceInfo& info,
         const std::string& property, const BagValue& value) {
  const auto id = dispatch::FindMemberId(info, property);
  if (!id) Raise(std::string(info.name) + " has no property named " + property);
  // A getter and a putter can share one id, so the search passes over slots of another kind; a
  // property with no put slot ends in the read-only error below.
  for (const dispatch::Slot& slot : info.slots) {
    if (slot.id != *id || slot.kind != InvokeKind::PropertyPut) continue;
    Variant argument = Converted(value, slot.type, property);
    object.Invoke(*id, InvokeKind::PropertyPut, std::span<Variant>(&argument, 1));
    return;
  }
  Raise(std::string(info.name) + "." + property + " is read-only");
}

nlohmann::ordered_json ValueJson(const Variant& value) {
  if (value.Type() != dispatch::VariantType::Object) return VariantJson(value);
  // The one object a property of the control returns is its rule collection.
  const auto rules = value.AsObject();
  nlohmann::ordered_json names = nlohmann::ordered_json::array();
  // No collection reads the same as one whose Count is 0: an empty array.
  if (!rules) return names;
  const std::int32_t count = dispatch::GetProperty(*rules, "Count").AsInt32();
  // Item counts from 1: a Count of 3 asks for 1, 2 and 3, and the names keep that order.
  for (std::int32_t i = 1; i <= count; ++i) {
    const auto rule = dispatch::GetProperty(*rules, "Item", {Variant::OfInt32(i)}).AsObject();
    names.push_back(dispatch::GetProperty(*rule, "ObjectName").AsString());
  }
  return names;
}

}  // namespace

// An object gives only the word "object" here, so ValueJson lists a rule collection itself and
// passes on just the other types.
nlohmann::ordered_json VariantJson(const Variant& value) {
  switch (value.Type()) {
    case dispatch::VariantType::Empty:
      return nullptr;
    case dispatch::VariantType::Boolean:
      return value.AsBoolean() != kFalse;
    case dispatch::VariantType::Int16:
    case dispatch::VariantType::Int32:
      return value.AsInt32();
    case dispatch::VariantType::Float32:
      return LengthJson(value.AsFloat());
    case dispatch::VariantType::Double:
      return value.AsDouble();
    case dispatch::VariantType::String:
      return value.AsString();
    case dispatch::VariantType::Object:
      break;
  }
  return "object";
}

void SetControlProperty(dispatch::Dispatch& control, const std::string& property,
                        const BagValue& value) {
  Put(control, dispatch::FitwellInterface(), property, value);
}

nlohmann::ordered_json GetControlProperty(dispatch::Dispatch& control,
                                          const std::string& property) {
  const auto id = dispatch::FindMemberId(dispatch::FitwellInterface(), property);
  if (!id) Raise("_Fitwell has no property named " + property);
  return ValueJson(control.Invoke(*id, InvokeKind::PropertyGet, {}));
}

void SetRuleProperty(dispatch::Dispatch& control,
                     const std::variant<std::string, std::int32_t>& rule,
                     const std::string& property, const BagValue& value) {
  // The key keeps its type: the string "2" reaches Item as a string, not as the index 2.
  const Variant key = std::holds_alternative<std::string>(rule)
                          ? Variant::OfString(std::get<std::string>(rule))
                          : Variant::OfInt32(std::get<std::int32_t>(rule));
  const auto rules = dispatch::GetProperty(control, "ResizeObjects").AsObject();
  if (!rules) Raise("the control has no rule collection");
  const auto item = dispatch::GetProperty(*rules, "Item", {key}).AsObject();
  if (!item) Raise("ResizeObjects.Item gave no rule");
  Put(*item, dispatch::ResizeObjectInterface(), property, value);
}

}  // namespace fitwell::cli
