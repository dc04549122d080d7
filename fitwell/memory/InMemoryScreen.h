#pragma once

#include <fitwell/Export.h>
#include <fitwell/host/Screen.h>

namespace fitwell::memory {

// A screen of 1024 by 768 pixels at 15 twips per pixel unless told otherwise.
class FITWELL_EXPORT InMemoryScreen : public Screen {
 public:
  float Width() const override { return width; }
  float Height() const override { return height; }
  float TwipsPerPixelX() const override { return twips_per_pixel_x; }
  float TwipsPerPixelY() const override { return twips_per_pixel_y; }

  float width = 15360;
  float height = 11520;
  float twips_per_pixel_x = 15;
  float twips_per_pixel_y = 15;
};

}  // namespace fitwell::memory
