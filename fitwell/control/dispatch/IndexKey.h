#pragma once

// The vntIndexKey argument of the collections: a string is a key, any other value a 1-based
// position, rounded as every number that becomes an integer.

#include <fitwell/control/dispatch/Variant.h>

#include <utility>

namespace fitwell::dispatch {

// Calls operation with the key (a std::string) or the position (a std::int32_t).
template <class Operation>
decltype(auto) WithIndexKey(const Variant& index, Operation&& operation) {
  if (index.Type() == VariantType::String) {
    return std::forward<Operation>(operation)(index.AsString());
  }
  return std::forward<Operation>(operation)(index.AsInt32());
}

}  // namespace fitwell::dispatch
