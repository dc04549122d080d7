/*
 * Turns a saved property bag into a JSON array for printing or into BagEntries for loading again,
 * both by walking the bag's entries in order.
 */
#include <cli/stage/SavedBag.h>

#include <cli/formfile/JsonNumbers.h>

#include <string>

namespace fitwell::cli {

namespace {

// A Boolean other than kFalse prints as true. The closing std::get throws for an alternative not
// tested above, so a new one needs its own line.
nlohmann::ordered_json BagValueJson(const BagValue& value) {
  if (const auto* b = std::get_if<Boolean>(&value)) return *b != kFalse;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  if (const auto* f = std::get_if<float>(&value)) return BagFloatJson(*f);
  return std::get<std::string>(value);
}

}  // namespace

nlohmann::ordered_json SavedBagJson(const memory::InMemoryPropertyBag& bag) {
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const auto& entry : bag.entries()) {
    entries.push_back({{"key", entry.name},
                       {"type", std::string(TypeNameOf(entry.value))},
                       {"value", BagValueJson(entry.value)}});
  }
  return entries;
}

BagEntries SavedBagEntries(const memory::InMemoryPropertyBag& bag) {
  BagEntries saved;
  for (const auto& entry : bag.entries()) saved.Add(entry.name, entry.value);
  return saved;
}

}  // namespace fitwell::cli
