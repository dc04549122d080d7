#include <fitwell/qt/host/QtResizePass.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

namespace fitwell::qt {

void QtResizePass::Begin() {
  if (depth_++ > 0) return;
  float x = 0;
  float y = 0;
  const bool known = SkipStepOnFailure([&] {
    x = screen_.TwipsPerPixelX();
    y = screen_.TwipsPerPixelY();
  });
  scales_known_ = known;
  if (!scales_known_) return;
  // The place keeps the scales from here to the next pass; each widget fills in only its own.
  place_.twips_per_pixel_x = x;
  place_.twips_per_pixel_y = y;
  place_.whole_twips_per_pixel_x = WholeTwipsPerPixel(x);
  place_.whole_twips_per_pixel_y = WholeTwipsPerPixel(y);
}

void QtResizePass::End() {
  if (depth_ == 0) return;
  // A place asked for and never given back leaves with its pass, so that no later release
  // applies it.
  if (--depth_ == 0) holder_ = nullptr;
}

}  // namespace fitwell::qt
