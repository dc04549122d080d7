/*
 * Answers a script's calls on one rule. Invoke has each call checked against the member table,
 * then looks the identifier up in kRuleFields: a hit is read or written as a stored value through
 * the Variant conversions, and a miss is taken for an action description, which the rule works out
 * itself.
 */
#include <fitwell/control/dispatch/ResizeObjectDispatch.h>

#include <fitwell/control/RuleFields.h>
#include <fitwell/control/dispatch/MemberTable.h>

#include <string>
#include <variant>

namespace fitwell::dispatch {

namespace {

namespace ids = resize_object_id;

// The stored field under id, or null for a description.
const RuleField* StoredField(DispId id) {
  for (const RuleField& field : kRuleFields) {
    if (field.dispid == id) return &field;
  }
  return nullptr;
}

// The case numbers are positions in BagValue. Reordering its alternatives without these cases
// makes std::get throw std::bad_variant_access.
Variant ToVariant(const BagValue& value) {
  switch (value.index()) {
    case 0:
      return Variant::OfBoolean(std::get<Boolean>(value));
    case 1:
      return Variant::OfInt32(std::get<std::int32_t>(value));
    case 2:
      return Variant::OfFloat(std::get<float>(value));
    default:
      return Variant::OfString(std::get<std::string>(value));
  }
}

// The argument as the field's type, as an automation runtime converts it.
BagValue ToStored(const Variant& value, StoredType type) {
  switch (type) {
    case StoredType::Bool:
      return value.AsBoolean();
    case StoredType::Int32:
      // A Double of 2.5 is stored as 2, since halves go to the even neighbour.
      return value.AsInt32();
    case StoredType::Float32:
      return value.AsFloat();
    case StoredType::String:
      break;
  }
  return value.AsString();
}

Variant Description(const ResizeObject& rule, DispId member) {
  switch (member) {
    case ids::kTopPositionActionDesc:
      return Variant::OfString(rule.ActionDesc(Edge::Top));
    case ids::kLeftPositionActionDesc:
      return Variant::OfString(rule.ActionDesc(Edge::Left));
    case ids::kWidthResizeActionDesc:
      return Variant::OfString(rule.ActionDesc(Edge::Width));
    case ids::kHeightResizeActionDesc:
      return Variant::OfString(rule.ActionDesc(Edge::Height));
  }
  return {};
}

}  // namespace

std::optional<DispId> ResizeObjectDispatch::FindMember(std::string_view name) const {
  return FindMemberId(ResizeObjectInterface(), name);
}

// ResolveCall must stay first: it raises on a wrong argument count, and arguments[0] below is read
// without a test.
Variant ResizeObjectDispatch::Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) {
  ResolveCall(ResizeObjectInterface(), id, kind, arguments.size());
  const RuleField* field = StoredField(id);
  // The kind is not looked at here, so a description is read whatever kind ResolveCall let
  // through.
  if (field == nullptr) return Description(*rule_, id);
  // Actions are stored as given, also outside their enumeration.
  if (kind == InvokeKind::PropertyPut) {
    // The conversion runs before the assignment, so an argument that does not convert leaves the
    // rule as it was.
    AssignStoredValue(*rule_, *field, ToStored(arguments[0], field->type));
    return {};
  }
  return ToVariant(StoredValue(*rule_, *field));
}

}  // namespace fitwell::dispatch
