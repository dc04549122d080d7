#pragma once

// The two failure rules of Fitwell.
//
// 1. A failure reaches the caller: code calls Raise(), which throws fitwell::Error. Event handlers,
//    setters and the collections' Item/Add/Remove let it travel on; nothing catches it there.
// 2. A failed step is skipped: the engine and the loader run each step through SkipStepOnFailure,
//    which absorbs an Error raised inside the step and lets the operation go on with the next one.
//
// The platform stand-ins in host/ report their failures with Raise() too, so both rules see the
// same kind of failure.

#include <fitwell/Export.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace fitwell {

// A failure that reaches the caller, with a message that says what went wrong.
class FITWELL_EXPORT Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] inline void Raise(const std::string& message) {
  throw Error(message);
}

// Runs one step; a failure raised inside it abandons the rest of the step and nothing is reported.
// Returns whether the step ran to its end.
template <class Step>
bool SkipStepOnFailure(Step&& step) noexcept {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace fitwell
