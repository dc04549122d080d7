/*
 * Maps member properties to their names and back through one table, where a property's numeric
 * value is its position.
 */
#include <fitwell/host/MemberProperty.h>

#include <fitwell/host/TextCase.h>

namespace fitwell {

namespace {
// Must stay in the enumeration's order, since both functions cast between position and enumerator:
// Left is 2 in each.
constexpr std::array<std::string_view, 6> kNames = {"Name", "Index", "Left",
                                                    "Top",  "Width", "Height"};
}

std::string_view NameOf(MemberProperty property) {
  return kNames[static_cast<std::size_t>(property)];
}

std::optional<MemberProperty> MemberPropertyNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (EqualIgnoringCase(kNames[i], name)) return static_cast<MemberProperty>(i);
  }
  return std::nullopt;
}

}  // namespace fitwell
