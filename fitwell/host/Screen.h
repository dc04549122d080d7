#pragma once

// The screen the form is shown on.

#include <fitwell/Export.h>

namespace fitwell {

class FITWELL_EXPORT Screen {
 public:
  virtual ~Screen() = default;
  // Size in twips.
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  // Twips per pixel; never 0.
  virtual float TwipsPerPixelX() const = 0;
  virtual float TwipsPerPixelY() const = 0;
};

}  // namespace fitwell
