#pragma once

// One axis of a rule: its action (any int32; the values of the axis' action enumeration mean
// fixed, with the form and a fraction of it), the fraction, the minimum, and the hold value the
// resize pass keeps (0 while the axis is free) with what a held fraction gains at its release.
// Whether synchronisation makes the minimum the control's current value lies beside the four axes
// in the rule's settings, so that an axis is 20 bytes with no padding.

#include <fitwell/host/Types.h>

#include <cstdint>

namespace fitwell {

struct RuleAxis {
  std::int32_t action = 0;
  Amount amount = 0;
  Twips minimum = 0;
  Twips hold_until = 0;
  // A held fraction's threshold is the growth it needs rounded up to a whole twip of the form's
  // size; the growth that rounding adds, times the fraction, is what the axis is ahead by when it
  // is released. 0 for every other axis.
  float hold_rest = 0;
};

}  // namespace fitwell
