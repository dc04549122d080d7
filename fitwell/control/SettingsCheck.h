#pragma once

// Stored settings that load without a word but do not hold what they say: values loading passes
// over, and form size limits that enforcement cannot keep. The commands refuse or report them and
// the Qt adapter warns of them, in the same words.

#include <fitwell/Export.h>
#include <fitwell/host/PropertyBag.h>

#include <string>
#include <vector>

namespace fitwell {

class Fitwell;

struct SettingsProblem {
  enum class Kind {
    // A value loading passes over: it does not convert to its setting's or field's type, or its
    // rule group does not load.
    Unloadable,
    // A minimum form size above the maximum: no size lies between the limits.
    MinimumAboveMaximum,
    // A maximum form size of 0 or below, which keeps the window from being resized.
    NoMaximum,
  };
  Kind kind = Kind::Unloadable;
  std::string key;   // the stored key, or a rule group's number (0007) for a group as a whole
  std::string text;  // what is wrong, naming the value
};

// What loading the bag passes over in silence, in the order loading reads it: a setting or rule
// field whose value does not convert (a number beyond the 32-bit range into an integer, a string
// into a number), a rule group within ResizeObjectCount that does not load (its name, an action
// or a size minimum absent or not convertible, its name that of an earlier group), a group beyond
// the count, and rule entries that a missing, unconvertible or negative count keeps from loading.
// A setting the bag lacks loads as 0 or false and is no problem; neither is a group the bag lacks.
FITWELL_EXPORT std::vector<SettingsProblem> UnloadableSettings(const PropertyBag& bag);

// The form size limits of control that enforcement cannot keep, when it enforces them: per axis a
// maximum of 0 or below, else a minimum above the maximum.
FITWELL_EXPORT std::vector<SettingsProblem> FormSizeLimitProblems(const Fitwell& control);

}  // namespace fitwell
