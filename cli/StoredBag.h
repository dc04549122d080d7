#pragma once

// A control's bag as a save writes it beside the bag the file stored: what a save must refuse,
// and the order that keeps a save's changes to the lines that changed.

#include <cli/FormFile.h>

#include <optional>
#include <string>
#include <vector>

namespace fitwell::cli {

// Why saving the control would lose stored rules, or nothing: rule groups stored with a missing,
// mistyped or negative ResizeObjectCount load no rules, and a save would replace them with new
// ones.
std::optional<std::string> UnloadableRules(const std::string& control, const BagEntries& stored);

// The saved entries in the stored ones' order, new ones after them in the saved order. The stored
// keys that the save lacks go to dropped, in stored order.
BagEntries InStoredOrder(const BagEntries& stored, BagEntries saved,
                         std::vector<std::string>& dropped);

}  // namespace fitwell::cli
