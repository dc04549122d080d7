#pragma once

// The four axis actions. They share their values; only the member names differ.

#include <cstdint>

namespace fitwell {

// The member names (lftFixed, ...) are those stored forms and automation callers use.
enum LeftPositionActions : std::int32_t {
  lftFixed = 0,
  lftPositionWithForm = 1,
  lftPositionPercentageOfForm = 2,
};

enum TopPositionActions : std::int32_t {
  topFixed = 0,
  topPositionWithForm = 1,
  topPositionPercentageOfForm = 2,
};

enum WidthResizeActions : std::int32_t {
  rtFixed = 0,
  rtResizeWithForm = 1,
  rtResizePercentageOfForm = 2,
};

enum HeightResizeActions : std::int32_t {
  btFixed = 0,
  btResizeWithForm = 1,
  btResizePercentageOfForm = 2,
};

// The meaning shared by the four enumerations. An action field may hold any int32: values other
// than these three are stored as given and follow the whole change in a resize pass.
inline constexpr std::int32_t kActionFixed = 0;
inline constexpr std::int32_t kActionWithForm = 1;
inline constexpr std::int32_t kActionPercentage = 2;

}  // namespace fitwell
