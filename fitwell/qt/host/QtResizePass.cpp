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
  twips_per_pixel_x_ = known ? x : 0;
  twips_per_pixel_y_ = known ? y : 0;
  whole_twips_per_pixel_x_ = WholeTwipsPerPixel(twips_per_pixel_x_);
  whole_twips_per_pixel_y_ = WholeTwipsPerPixel(twips_per_pixel_y_);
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
