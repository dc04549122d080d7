/*
 * Builds a rule's key from a member's Name and index, and turns a key into its displayed form.
 */
#include <fitwell/control/ControlKey.h>

#include <optional>

namespace fitwell {

std::optional<std::int32_t> ArrayIndexOf(const Member& member) {
  const std::optional<std::int32_t> index = member.ReadIndexIfAny();
  if (index == -1) return std::nullopt;
  return index;
}

std::string ControlKey(const Member& member) {
  std::string key = member.ReadName();
  // Tests presence, not value: index 0 still gives Text1.0.
  if (const std::optional<std::int32_t> index = ArrayIndexOf(member)) {
    key += '.';
    key += std::to_string(*index);
  }
  return key;
}

std::string DisplayName(std::string_view key) {
  std::string shown;
  shown.reserve(key.size() + 1);
  bool changed = false;
  for (const char c : key) {
    if (c == '.') {
      shown += '(';
      changed = true;
    } else {
      shown += c;
    }
  }
  // One bracket closes however many were opened: a.b.c reads a(b(c).
  if (changed) shown += ')';
  return shown;
}

}  // namespace fitwell
