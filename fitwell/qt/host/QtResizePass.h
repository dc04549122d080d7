#pragma once

// The resize passes over one form's widgets. While a pass runs, the writes to a widget are held as
// the place they make, with Qt's limits applied, and the widget is given that place with one
// setGeometry once the pass writes another widget or ends: one move and one resize event a widget,
// in the order the pass reaches them, where a write of each axis would make its own.

#include <fitwell/Export.h>
#include <fitwell/host/PixelPlace.h>
#include <fitwell/host/Screen.h>

namespace fitwell::qt {

class QtControl;

class FITWELL_EXPORT QtResizePass {
 public:
  // The screen of the form's lengths, in and outside a pass.
  explicit QtResizePass(const Screen& screen) : screen_(screen) {}
  QtResizePass(const QtResizePass&) = delete;
  QtResizePass& operator=(const QtResizePass&) = delete;

  const Screen& screen() const { return screen_; }

  // Passes may nest: a widget's move event may resize the form again. Each end applies what is
  // held. The screen is asked for its twips per pixel once a pass; when that fails, nothing is
  // held, and each length asks again and fails alone.
  void Begin();
  void End();
  bool running() const { return depth_ > 0; }
  // The screen's twips per pixel as the pass began, or 0 when they are unknown.
  float twips_per_pixel_x() const { return scales_known_ ? place_.twips_per_pixel_x : 0; }
  float twips_per_pixel_y() const { return scales_known_ ? place_.twips_per_pixel_y : 0; }

  // Makes control the one that holds writes, first applying those another control holds: called
  // as the pass reaches a widget, by its first read or write. The control then fills the place in
  // (Fill) from its widget, field by field: a place copied whole would be read back in wider
  // pieces than it was written, which stalls the processor on every widget. The place's scales
  // are the pass's, set as it begins.
  void Hold(const QtControl& control);
  PixelPlace& Fill();
  // The held place of control, once it is filled in; else null.
  PixelPlace* HeldBy(const QtControl& control) {
    return holder_ == &control && filled_ ? &place_ : nullptr;
  }
  // A control that is destroyed, or has lost its widget, while it holds writes.
  void Forget(const QtControl& control);

 private:
  // Gives the holder that is leaving the place its writes make. The four lengths are taken out
  // before they reach the widget, as its events may run a pass of their own, which holds another
  // place here.
  void Release(const QtControl& previous, bool filled);

  const Screen& screen_;
  int depth_ = 0;
  bool scales_known_ = false;
  // One widget at a time holds writes, so one place serves every control of the form.
  const QtControl* holder_ = nullptr;
  bool filled_ = false;
  PixelPlace place_;
};

}  // namespace fitwell::qt
