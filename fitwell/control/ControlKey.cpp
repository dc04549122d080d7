#include <fitwell/control/ControlKey.h>

#include <optional>

namespace fitwell {

std::string ControlKey(const Member& member) {
  std::string key = member.ReadName();
  const std::optional<std::int32_t> index = member.ReadIndexIfAny();
  if (index && *index != -1) {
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
  if (changed) shown += ')';
  return shown;
}

}  // namespace fitwell
