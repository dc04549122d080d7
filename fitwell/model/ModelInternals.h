#pragma once

// The key to the model's internal members (a rule's axes, control and hold values, the rule
// collection's Add and Remove, and the collections' walks and lookups without a reference count).
// Only the system's own code includes this header (it is not installed), so a host program
// cannot name the key those members take.

namespace fitwell {

struct InternalKey {
  explicit InternalKey() = default;
};

inline constexpr InternalKey kInternal{};

}  // namespace fitwell
