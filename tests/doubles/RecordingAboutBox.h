#pragma once

// Stands in for the About box in the control's own tests: it counts how often it was shown.

#include <fitwell/control/AboutBox.h>

namespace fitwell {

class RecordingAboutBox : public AboutBox {
 public:
  void ShowModal() override { ++shown_; }
  int shown() const { return shown_; }

 private:
  int shown_ = 0;
};

}  // namespace fitwell
