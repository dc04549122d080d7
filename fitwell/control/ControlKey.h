#pragma once

// The key under which a form member's rule is held: its Name, or for a member of a control array
// its Name, a full stop and its Index (Text1, Option1.2).

#include <fitwell/Export.h>
#include <fitwell/host/Member.h>

#include <string>
#include <string_view>

namespace fitwell {

// Raises when the member's Name cannot be read. A member whose Index cannot be read, or reads
// -1, is not in a control array.
FITWELL_EXPORT std::string ControlKey(const Member& member);

// The key as the developer sees it: every full stop becomes "(" and ")" is appended, so that
// Option1.2 reads Option1(2).
FITWELL_EXPORT std::string DisplayName(std::string_view key);

}  // namespace fitwell
