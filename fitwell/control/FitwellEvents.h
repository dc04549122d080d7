#pragma once

// The events a Fitwell control raises to its host program.

#include <fitwell/Export.h>
#include <fitwell/host/Types.h>

namespace fitwell {

class FITWELL_EXPORT FitwellEvents {
 public:
  virtual ~FitwellEvents() = default;
  // Before the control handles a size change of the form; cancel arrives false, and setting it
  // to true skips the handling and Resized.
  virtual void BeforeResize(Boolean& cancel) = 0;
  // After the control has handled a size change of the form that was not cancelled.
  virtual void Resized() = 0;
};

}  // namespace fitwell
