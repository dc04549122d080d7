#pragma once

// The value types shared by every part: twips, the 16-bit boolean and the fractional amount.

#include <cstdint>

namespace fitwell {

// Lengths and positions, 1440 to the inch.
using Twips = std::int32_t;

// The platform's 16-bit boolean: true is -1, false is 0. Other values can be stored and are
// tested as the code that reads them says (not 0, or exactly kTrue).
using Boolean = std::int16_t;
inline constexpr Boolean kTrue = -1;
inline constexpr Boolean kFalse = 0;

constexpr Boolean ToBoolean(bool value) {
  return value ? kTrue : kFalse;
}

// A fraction of the form's change (1.0 the whole change), despite being called a percentage.
using Amount = float;

}  // namespace fitwell
