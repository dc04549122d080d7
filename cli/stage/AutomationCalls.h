#pragma once

// What a host program does through the automation interface, with values typed as bag values:
// a value converts to the property's type by the bag's rules before it is assigned.

#include <fitwell/control/dispatch/Dispatch.h>
#include <fitwell/control/dispatch/Variant.h>
#include <fitwell/host/PropertyBag.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <variant>

namespace fitwell::cli {

// An automation value as simulate prints it: a float32 as its shortest decimal (a whole one as an
// integer), a double as it is, an object as "object".
nlohmann::ordered_json VariantJson(const dispatch::Variant& value);

// Each raises fitwell::Error for an unknown or read-only property, a value that does not convert
// and any failure of the control.
void SetControlProperty(dispatch::Dispatch& control, const std::string& property,
                        const BagValue& value);
// The property's value; for ResizeObjects, the rules' ObjectNames in order.
nlohmann::ordered_json GetControlProperty(dispatch::Dispatch& control, const std::string& property);
// Assigns a property of ResizeObjects.Item(rule).
void SetRuleProperty(dispatch::Dispatch& control,
                     const std::variant<std::string, std::int32_t>& rule,
                     const std::string& property, const BagValue& value);

}  // namespace fitwell::cli
