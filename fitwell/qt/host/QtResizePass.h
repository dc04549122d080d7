#pragma once

// The resize passes over one form's widgets. While a pass runs, the engine reaches each widget's
// place through the pass's one PixelPlace: the widget fills it in from its geometry and size
// limits when the engine asks for it, the engine's writes change it, and the widget takes it with
// one setGeometry when the engine gives it back. One move and one resize event a widget, in the
// order the pass reaches them, where a write of each axis would make its own.

#include <fitwell/Export.h>
#include <fitwell/host/PixelPlace.h>
#include <fitwell/host/Screen.h>

namespace fitwell {
class Member;
}

namespace fitwell::qt {

class FITWELL_EXPORT QtResizePass {
 public:
  // The screen of the form's lengths, in and outside a pass.
  explicit QtResizePass(const Screen& screen) : screen_(screen) {}
  QtResizePass(const QtResizePass&) = delete;
  QtResizePass& operator=(const QtResizePass&) = delete;

  const Screen& screen() const { return screen_; }

  // Passes may nest: a widget's move event may resize the form again. The screen is asked for its
  // twips per pixel once a pass; when that fails, no place is held, and each length asks again
  // and fails alone.
  void Begin();
  void End();
  bool running() const { return depth_ > 0; }
  // The screen's twips per pixel as the pass began, or 0 when they are unknown.
  float twips_per_pixel_x() const { return scales_known_ ? place_.twips_per_pixel_x : 0; }
  float twips_per_pixel_y() const { return scales_known_ ? place_.twips_per_pixel_y : 0; }

  // The place for holder to fill in from its widget, field by field (a place copied whole would
  // be read back in wider pieces than it was written, which stalls the processor on every
  // widget); its scales are the pass's, set as it began. One member holds it at a time.
  PixelPlace& Hold(const Member& holder) {
    holder_ = &holder;
    return place_;
  }
  // Ends holder's hold: the place its writes made, or null when it holds none or wrote nothing.
  // The place is valid until the next Hold, which a pass that the widget's events run may make.
  const PixelPlace* Release(const Member& holder) {
    if (holder_ != &holder) return nullptr;
    holder_ = nullptr;
    return place_.written ? &place_ : nullptr;
  }

 private:
  const Screen& screen_;
  int depth_ = 0;
  bool scales_known_ = false;
  const Member* holder_ = nullptr;
  PixelPlace place_;
};

}  // namespace fitwell::qt
