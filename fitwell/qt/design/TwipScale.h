#pragma once

// How the headless forms' twips and points become Qt's pixels and fonts.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Layout.h>
#include <fitwell/design/widgets/Window.h>

#include <QFont>
#include <QRect>
#include <QSize>

namespace fitwell::qt {

struct FITWELL_EXPORT TwipScale {
  float twips_per_pixel_x = 15;
  float twips_per_pixel_y = 15;

  int X(Twips twips) const;
  int Y(Twips twips) const;
  QRect ToPixels(const widgets::Rect& rect) const;
  QSize ClientSize(const widgets::Window& window) const;
};

FITWELL_EXPORT QFont ToQFont(const widgets::Font& font);

}  // namespace fitwell::qt
