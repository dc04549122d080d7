#pragma once

// The About box as the control shows it: modally, with no owner, returning once it is closed.

#include <fitwell/Export.h>

namespace fitwell {

class FITWELL_EXPORT AboutBox {
 public:
  virtual ~AboutBox() = default;
  virtual void ShowModal() = 0;
};

}  // namespace fitwell
