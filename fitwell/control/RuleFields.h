#pragma once

// The eighteen stored fields of a rule, one row each: the name its key and its automation member
// share, its automation identifier, the type it is stored with, and which of the rule's values it
// holds. Saving and loading, the automation layer, the commands' snapshot and the fuzzer walk this
// table, so that a field is spelled here alone. It reaches the rule's axes with the internal key,
// so, like the *Internals.h headers, it is the system's own and not installed.

#include <fitwell/host/Failure.h>
#include <fitwell/host/PropertyBag.h>
#include <fitwell/host/Types.h>
#include <fitwell/model/Edge.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/model/ResizeObject.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace fitwell {

enum class StoredType : std::uint8_t { Bool, Int32, Float32, String };

// Which of a rule's values a field holds: the rule's own two, or one value of the axis at edge.
enum class RuleValue : std::uint8_t {
  Active,
  ObjectName,
  Action,
  Minimum,
  UseCurrent,
  PercentageAmount
};

struct RuleField {
  std::string_view name;
  std::int32_t dispid;
  StoredType type;
  RuleValue value;
  // Only for the per-axis values.
  Edge edge = Edge::Left;
};

// In the order a save writes them. A load reads the name, the actions and the two size minimums
// first, which the collection needs to make the rule, then the others in this order.
inline constexpr std::array<RuleField, 18> kRuleFields = {{
    {"Active", 0x6803002d, StoredType::Bool, RuleValue::Active},
    {"HeightResizeAction", 0x68030031, StoredType::Int32, RuleValue::Action, Edge::Height},
    {"LeftPositionAction", 0x6803002e, StoredType::Int32, RuleValue::Action, Edge::Left},
    {"MinimumHeightTwips", 0x68030038, StoredType::Int32, RuleValue::Minimum, Edge::Height},
    {"MinimumWidthTwips", 0x68030037, StoredType::Int32, RuleValue::Minimum, Edge::Width},
    {"MinTopTwips", 0x6803003c, StoredType::Int32, RuleValue::Minimum, Edge::Top},
    {"MinLeftTwips", 0x6803003d, StoredType::Int32, RuleValue::Minimum, Edge::Left},
    {"ObjectName", 0x68030023, StoredType::String, RuleValue::ObjectName},
    {"TopPositionAction", 0x6803002f, StoredType::Int32, RuleValue::Action, Edge::Top},
    {"WidthResizeAction", 0x68030030, StoredType::Int32, RuleValue::Action, Edge::Width},
    {"UseCurrentHeight", 0x6803003e, StoredType::Bool, RuleValue::UseCurrent, Edge::Height},
    {"UseCurrentLeft", 0x68030041, StoredType::Bool, RuleValue::UseCurrent, Edge::Left},
    {"UseCurrentTop", 0x68030040, StoredType::Bool, RuleValue::UseCurrent, Edge::Top},
    {"UseCurrentWidth", 0x6803003f, StoredType::Bool, RuleValue::UseCurrent, Edge::Width},
    {"WidthPercentageAmount", 0x68030045, StoredType::Float32, RuleValue::PercentageAmount,
     Edge::Width},
    {"HeightPercentageAmount", 0x68030044, StoredType::Float32, RuleValue::PercentageAmount,
     Edge::Height},
    {"TopPercentageAmount", 0x68030042, StoredType::Float32, RuleValue::PercentageAmount,
     Edge::Top},
    {"LeftPercentageAmount", 0x68030043, StoredType::Float32, RuleValue::PercentageAmount,
     Edge::Left},
}};

// The row of value, of the axis at edge for the per-axis values.
constexpr const RuleField& RuleFieldOf(RuleValue value, Edge edge = Edge::Left) {
  const bool per_axis = value != RuleValue::Active && value != RuleValue::ObjectName;
  for (const RuleField& field : kRuleFields) {
    if (field.value == value && (!per_axis || field.edge == edge)) return field;
  }
  return kRuleFields[0];
}

// Whether the collection's Add takes the field when a load makes the rule.
constexpr bool SetWhenAdded(const RuleField& field) {
  return field.value == RuleValue::ObjectName || field.value == RuleValue::Action ||
         (field.value == RuleValue::Minimum && IsSize(field.edge));
}

// The prefix of rule group i (1-based) before each field's name: at least four digits, with
// leading zeros (0001, 0042, 10000).
inline std::string RuleGroupPrefix(std::int32_t i) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", i);
  return text;
}

// The field's value in rule, with the type it is stored with.
inline BagValue StoredValue(const ResizeObject& rule, const RuleField& field) {
  const RuleAxis& axis = rule.Axis(kInternal, field.edge);
  switch (field.value) {
    case RuleValue::Active:
      return rule.Active();
    case RuleValue::ObjectName:
      return rule.ObjectName();
    case RuleValue::Action:
      return axis.action;
    case RuleValue::Minimum:
      return axis.minimum;
    case RuleValue::UseCurrent:
      return rule.UseCurrent(kInternal, field.edge);
    case RuleValue::PercentageAmount:
      break;
  }
  return axis.amount;
}

// Stores value in the field, converted to the field's type as a load converts it; raises when it
// does not convert. The name is the collection's to set: assigning it raises.
inline void AssignStoredValue(ResizeObject& rule, const RuleField& field, const BagValue& value) {
  RuleAxis& axis = rule.Axis(kInternal, field.edge);
  switch (field.value) {
    case RuleValue::Active:
      return rule.SetActive(BagValueToBoolean(value));
    case RuleValue::ObjectName:
      Raise("A rule's ObjectName is set by the collection that holds it.");
    case RuleValue::Action:
      axis.action = BagValueToInt32(value);
      return;
    case RuleValue::Minimum:
      axis.minimum = BagValueToInt32(value);
      return;
    case RuleValue::UseCurrent:
      rule.UseCurrent(kInternal, field.edge) = BagValueToBoolean(value);
      return;
    case RuleValue::PercentageAmount:
      axis.amount = BagValueToFloat(value);
      return;
  }
}

}  // namespace fitwell
