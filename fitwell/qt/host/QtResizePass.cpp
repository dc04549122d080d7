#include <fitwell/qt/host/QtResizePass.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/qt/host/QtMembers.h>

#include <utility>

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
  if (depth_ > 0) --depth_;
  const bool filled = std::exchange(filled_, false);
  if (const QtControl* last = std::exchange(holder_, nullptr)) Release(*last, filled);
}

void QtResizePass::Hold(const QtControl& control) {
  // The previous widget's events may run a pass of their own, which leaves nothing held.
  while (holder_ != &control) {
    const bool filled = std::exchange(filled_, false);
    const QtControl* previous = std::exchange(holder_, &control);
    if (previous == nullptr) break;
    Release(*previous, filled);
  }
}

PixelPlace& QtResizePass::Fill() {
  filled_ = true;
  return place_;
}

void QtResizePass::Release(const QtControl& previous, bool filled) {
  if (!filled || !place_.written) return;
  previous.Apply(place_.left, place_.top, place_.width, place_.height);
}

void QtResizePass::Forget(const QtControl& control) {
  if (holder_ != &control) return;
  holder_ = nullptr;
  filled_ = false;
}

}  // namespace fitwell::qt
