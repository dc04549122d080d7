/*
 * Guards and orders a control's stored entries when a save replaces them. UnloadableRules just
 * inspects the stored bag and hands back a reason text, leaving it to the caller to refuse the
 * save. SaveInto and InStoredOrder reach the same layout by two ways: the first has the control
 * write over the stored bag itself, the second rearranges a bag that was saved separately. Both
 * append to the caller's dropped list without clearing it, so one list can gather names over
 * several controls.
 */
#include <cli/formfile/StoredBag.h>

#include <cli/formfile/EntriesPropertyBag.h>
#include <fitwell/control/Fitwell.h>

#include <string_view>
#include <unordered_map>

namespace fitwell::cli {

namespace {

// Rule groups' keys begin with the group's number (0001Active).
bool IsRuleGroupKey(std::string_view key) {
  return !key.empty() && key.front() >= '0' && key.front() <= '9';
}

}  // namespace

std::optional<std::string> UnloadableRules(const std::string& control, const BagEntries& stored) {
  std::size_t group_entries = 0;
  std::optional<BagEntries::ValueView> count;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const std::string_view key = stored.Key(i);
    if (IsRuleGroupKey(key)) ++group_entries;
    // A later entry of the same name replaces an earlier one, so the last count stored decides.
    if (key == "ResizeObjectCount") count = stored.View(i);
  }
  if (group_entries == 0) return std::nullopt;
  // Null both for an absent count and for one of another type; count itself tells the two apart in
  // the message.
  const auto* number = count ? std::get_if<std::int32_t>(&*count) : nullptr;
  if (number != nullptr && *number >= 0) return std::nullopt;
  const std::string what = !count              ? "is missing"
                           : number == nullptr ? "is not an integer"
                                               : "is " + std::to_string(*number);
  return control + "'s stored ResizeObjectCount " + what + ", so its " +
         std::to_string(group_entries) +
         " stored rule entries could not be loaded; saving would replace them with new rules. "
         "Correct the count in the file first";
}

void SaveInto(Fitwell& control, BagEntries& stored, std::vector<std::string>& dropped) {
  std::vector<bool> written;
  {
    EntriesPropertyBag bag(stored);
    control.WriteProperties(bag);
    written = bag.written();
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    // The names are copied out before Keep takes their entries away.
    if (!written[i]) dropped.emplace_back(stored.Key(i));
  }
  stored.Keep(written);
}

BagEntries InStoredOrder(const BagEntries& stored, BagEntries saved,
                         std::vector<std::string>& dropped) {
  // A bag the control wrote itself comes back in the same order: nothing to look up.
  bool same_keys = saved.size() == stored.size();
  for (std::size_t i = 0; same_keys && i < stored.size(); ++i) {
    same_keys = saved.Key(i) == stored.Key(i);
  }
  if (same_keys) return saved;
  // Keyed by the stored bag's own names, which stay put while the saved entries are placed.
  std::unordered_map<std::string_view, std::size_t> stored_positions;
  stored_positions.reserve(stored.size());
  // For a repeated stored name emplace keeps the first position, so the later ones stay kAbsent
  // and go to dropped.
  for (std::size_t i = 0; i < stored.size(); ++i) stored_positions.emplace(stored.Key(i), i);
  constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
  std::vector<std::size_t> in_place(stored.size(), kAbsent);  // a saved entry's position
  std::vector<std::size_t> added;
  // Stored A, B, C and saved C, D, A give in_place {2, kAbsent, 0} and added {1}: the result is A,
  // C, D, and B is dropped.
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const auto found = stored_positions.find(saved.Key(i));
    if (found == stored_positions.end()) {
      added.push_back(i);
    } else {
      in_place[found->second] = i;
    }
  }
  BagEntries ordered;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (in_place[i] != kAbsent) {
      ordered.Add(saved.Key(in_place[i]), saved.Value(in_place[i]));
    } else {
      dropped.emplace_back(stored.Key(i));
    }
  }
  for (const std::size_t i : added) ordered.Add(saved.Key(i), saved.Value(i));
  // Each stored name is placed once, and the added ones are not stored.
  if (stored.NamesDistinct() && saved.NamesDistinct()) ordered.MarkNamesDistinct();
  return ordered;
}

}  // namespace fitwell::cli
