#pragma once

// The key under which a form member's rule is held: its Name, or for a member of a control array
// its Name, a full stop and its Index (Text1, Option1.2).

#include <fitwell/Export.h>
#include <fitwell/host/Member.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fitwell {

// The member's index in its control array; nothing for a member outside one, whose Index cannot
// be read or reads -1.
FITWELL_EXPORT std::optional<std::int32_t> ArrayIndexOf(const Member& member);

// Raises when the member's Name cannot be read.
FITWELL_EXPORT std::string ControlKey(const Member& member);

// The key as the developer sees it: every full stop becomes "(" and ")" is appended, so that
// Option1.2 reads Option1(2).
FITWELL_EXPORT std::string DisplayName(std::string_view key);

}  // namespace fitwell
