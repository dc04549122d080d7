#pragma once

// How OK reads a minimum box: blanks around it allowed, an optional sign, digits with an optional
// decimal point and an optional exponent, brought to the nearest whole number of twips (halves to
// the even neighbour). Nothing when the text is no such number or lies outside int32.

#include <fitwell/Export.h>
#include <fitwell/host/Types.h>

#include <optional>
#include <string_view>

namespace fitwell::design {

FITWELL_EXPORT std::optional<Twips> MinimumFromText(std::string_view text);

}  // namespace fitwell::design
