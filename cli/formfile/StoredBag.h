#pragma once

// A control's bag as a save writes it over the bag the file stored: what a save must refuse, and
// the order that keeps a save's changes to the lines that changed.

#include <cli/formfile/FormFile.h>

#include <optional>
#include <string>
#include <vector>

namespace fitwell {
class Fitwell;
}  // namespace fitwell

namespace fitwell::cli {

// Why saving the control would lose stored rules, or nothing: rule groups stored with a missing,
// mistyped or negative ResizeObjectCount load no rules, and a save would replace them with new
// ones.
std::optional<std::string> UnloadableRules(const std::string& control, const BagEntries& stored);

// Saves the control's settings into its stored bag in place, in the order InStoredOrder gives:
// a name the control writes keeps its stored place and takes the new value, a new name goes after
// the stored ones, and the stored names it does not write leave the bag and go to dropped, in
// stored order. The bag is never held twice, as it would be saved into a new one beside it.
void SaveInto(Fitwell& control, BagEntries& stored, std::vector<std::string>& dropped);

// The saved entries in the stored ones' order, new ones after them in the saved order. The stored
// keys that the save lacks go to dropped, in stored order.
BagEntries InStoredOrder(const BagEntries& stored, BagEntries saved,
                         std::vector<std::string>& dropped);

}  // namespace fitwell::cli
