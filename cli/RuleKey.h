#pragma once

// A rule's key as a user types it: cmdGo(2), as every list shows it, or cmdGo.2, as it is stored;
// letter case does not matter, as it does not for the keys themselves.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fitwell::cli {

// The key among keys (stored spellings) that typed names, or nothing.
std::optional<std::string> FindRuleKey(std::span<const std::string> keys, std::string_view typed);

// Why typed names no rule, with the nearest keys as the lists show them:
// "has no rule cmdGo; did you mean cmdGo(1), cmdGo(2), cmdGo(3)?".
std::string UnknownRuleKey(std::span<const std::string> keys, std::string_view typed);

}  // namespace fitwell::cli
