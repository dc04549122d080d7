#pragma once

// The primary screen as Qt reports it: its size in twips and the twips per pixel of its logical
// resolution (1440 / DPI, 15 at 96 DPI).

#include <fitwell/Export.h>
#include <fitwell/host/Screen.h>

class QScreen;

namespace fitwell::qt {

class FITWELL_EXPORT QtScreen : public Screen {
 public:
  // Read at every call, so that a change of the primary screen is seen. Without a screen (no
  // QGuiApplication) every read fails.
  float Width() const override;
  float Height() const override;
  float TwipsPerPixelX() const override;
  float TwipsPerPixelY() const override;

 private:
  static QScreen& Primary();
};

}  // namespace fitwell::qt
