#pragma once

// The resize passes over one form's windows. While a pass runs, each window the engine reaches has
// a held place: filled in from the window's rectangle when it is first asked for, changed by the
// engine's writes, and read back by every read of the window until the pass ends, so that reads
// after writes answer what the window will have. The end moves every written window in one
// DeferWindowPos batch for each parent window (one for a form whose controls all lie on it: the
// platform takes a batch only of windows with one parent), then redraws the form once.

#include <fitwell/Export.h>
#include <fitwell/host/PixelPlace.h>
#include <fitwell/host/Screen.h>
#include <fitwell/host/WindowSystem.h>

#include <cstddef>
#include <deque>

namespace fitwell::win32 {

class FITWELL_EXPORT Win32ResizePass {
 public:
  Win32ResizePass(const Screen& screen, WindowHandle form) : screen_(screen), form_(form) {}
  Win32ResizePass(const Win32ResizePass&) = delete;
  Win32ResizePass& operator=(const Win32ResizePass&) = delete;

  const Screen& screen() const { return screen_; }

  // Passes may nest; the outermost end applies the places. The screen is asked for its twips per
  // pixel once a pass; when that fails, no place is held and each length asks again.
  void Begin();
  void End();
  bool running() const { return depth_ > 0; }

  // The held place of a child window, filled in from it when first asked for in this pass; null
  // outside a pass, when the scales are unknown, or for a handle that names no window.
  PixelPlace* PlaceOf(WindowHandle window);
  // The held place of the window when it has one.
  const PixelPlace* HeldOf(WindowHandle window) const;

  // The DeferWindowPos batches applied since the pass object was made.
  std::size_t batches() const { return batches_; }

 private:
  struct Held {
    WindowHandle window;
    WindowHandle parent;
    PixelPlace place;
  };

  void Apply();

  const Screen& screen_;
  WindowHandle form_;
  int depth_ = 0;
  bool scales_known_ = false;
  float twips_per_pixel_x_ = 1;
  float twips_per_pixel_y_ = 1;
  // A deque keeps each place where it is while more are added.
  std::deque<Held> held_;
  std::size_t batches_ = 0;
};

}  // namespace fitwell::win32
