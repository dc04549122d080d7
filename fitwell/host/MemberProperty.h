#pragma once

// The properties the system reads and writes on the form's members by name. Names are resolved to
// this enumeration once, where text comes in, so that no resize pass compares strings.

#include <fitwell/Export.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fitwell {

enum class MemberProperty : std::uint8_t { Name, Index, Left, Top, Width, Height };

inline constexpr std::array<MemberProperty, 4> kLengthProperties = {
    MemberProperty::Left, MemberProperty::Top, MemberProperty::Width, MemberProperty::Height};

constexpr bool IsLength(MemberProperty property) {
  return property != MemberProperty::Name && property != MemberProperty::Index;
}

FITWELL_EXPORT std::string_view NameOf(MemberProperty property);

// Looks a property up by its name, without regard to letter case.
FITWELL_EXPORT std::optional<MemberProperty> MemberPropertyNamed(std::string_view name);

}  // namespace fitwell
