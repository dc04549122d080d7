#include <fitwell/control/ControlKey.h>

#include <fitwell/host/Failure.h>

namespace fitwell {

std::string ControlKey(const Member& member) {
  std::string key = member.ReadName();
  std::int32_t index = -1;
  SkipStepOnFailure([&] { index = member.ReadIndex(); });
  if (index != -1) {
    key += '.';
    key += std::to_string(index);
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
