#pragma once

// A control's saved bag as simulate prints it, and as the entries a reopened control reads, so
// that every host playing a scenario reports a save alike.

#include <cli/formfile/EntriesPropertyBag.h>
#include <fitwell/memory/InMemoryPropertyBag.h>

#include <nlohmann/json.hpp>

namespace fitwell::cli {

// Each entry in the order written, as {"key", "type", "value"}.
nlohmann::ordered_json SavedBagJson(const memory::InMemoryPropertyBag& bag);
BagEntries SavedBagEntries(const memory::InMemoryPropertyBag& bag);

}  // namespace fitwell::cli
