#pragma once

// The About box as the control shows it: modally, with no owner, returning once it is closed.

#include <fitwell/Export.h>

namespace fitwell {

class FITWELL_EXPORT AboutBox {
 public:
  virtual ~AboutBox() = default;
  virtual void ShowModal() = 0;
};

// Stands in for the About box in the control's own tests: it counts how often it was shown.
class FITWELL_EXPORT RecordingAboutBox : public AboutBox {
 public:
  void ShowModal() override { ++shown_; }
  int shown() const { return shown_; }

 private:
  int shown_ = 0;
};

}  // namespace fitwell
