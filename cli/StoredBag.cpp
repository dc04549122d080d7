/*
 * Compares a control's bag with what a save would make of it, working on entries alone without
 * touching the file or the control. UnloadableRules looks at the stored entries before a save and
 * words the reason to refuse it. InStoredOrder then lines the saved entries up with the stored
 * ones and reports the keys that fell out.
 */
#include <cli/StoredBag.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace fitwell::cli {

namespace {

// Rule groups' keys begin with the group's number (0001Active).
bool IsRuleGroupKey(const std::string& key) {
  return !key.empty() && key.front() >= '0' && key.front() <= '9';
}

}  // namespace

std::optional<std::string> UnloadableRules(const std::string& control,
                                           const std::vector<BagEntry>& stored) {
  std::size_t group_entries = 0;
  const BagEntry* count = nullptr;
  for (const BagEntry& entry : stored) {
    if (IsRuleGroupKey(entry.key)) ++group_entries;
    if (entry.key == "ResizeObjectCount") count = &entry;
  }
  // Without rule groups there is nothing to lose, so a missing or bad count does not matter.
  if (group_entries == 0) return std::nullopt;
  const auto* number = count != nullptr ? std::get_if<std::int32_t>(&count->value) : nullptr;
  // Zero is accepted too. A count of -1 falls through and is reported as "is -1", and a count
  // stored as text as "is not an integer".
  if (number != nullptr && *number >= 0) return std::nullopt;
  const std::string what = count == nullptr    ? "is missing"
                           : number == nullptr ? "is not an integer"
                                               : "is " + std::to_string(*number);
  return control + "'s stored ResizeObjectCount " + what + ", so its " +
         std::to_string(group_entries) +
         " stored rule entries could not be loaded; saving would replace them with new rules. "
         "Correct the count in the file first";
}

std::vector<BagEntry> InStoredOrder(const std::vector<BagEntry>& stored,
                                    std::vector<BagEntry> saved,
                                    std::vector<std::string>& dropped) {
  // A bag the control wrote itself comes back in the same order: nothing to look up.
  if (saved.size() == stored.size() &&
      std::equal(saved.begin(), saved.end(), stored.begin(),
                 [](const BagEntry& a, const BagEntry& b) { return a.key == b.key; })) {
    return saved;
  }
  // Keyed by the stored bag's own names, which stay put while the saved entries move.
  std::unordered_map<std::string_view, std::size_t> stored_positions;
  stored_positions.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) stored_positions.emplace(stored[i].key, i);
  std::vector<std::optional<BagEntry>> in_place(stored.size());
  std::vector<BagEntry> added;
  for (BagEntry& entry : saved) {
    const auto found = stored_positions.find(entry.key);
    if (found == stored_positions.end()) {
      added.push_back(std::move(entry));
    } else {
      in_place[found->second] = std::move(entry);
    }
  }
  // With A, B, C stored and C, D, A saved, the slots hold A, nothing and C. The result is A, C, D,
  // and B goes to dropped.
  std::vector<BagEntry> ordered;
  ordered.reserve(saved.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (in_place[i]) {
      ordered.push_back(std::move(*in_place[i]));
    } else {
      dropped.push_back(stored[i].key);
    }
  }
  for (BagEntry& entry : added) ordered.push_back(std::move(entry));
  return ordered;
}

}  // namespace fitwell::cli
