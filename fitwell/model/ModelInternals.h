#pragma once

// The key to the rule collection's Add and Remove: rules are made and dropped only by the system
// itself. Only the system's own code includes this header (it is not installed), so a host
// program cannot name the key those members take.

namespace fitwell {

struct InternalKey {
  explicit InternalKey() = default;
};

inline constexpr InternalKey kInternal{};

}  // namespace fitwell
