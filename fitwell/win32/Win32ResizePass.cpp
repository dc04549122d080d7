/*
 * Gathers the moves of a form's windows while a pass is open and makes them together when the
 * outermost pass closes. Begin fixes the screen scales, PlaceOf copies a window's rectangle into
 * held_ and hands out a pointer to write through, and End turns the places marked written into
 * window moves. A pointer from PlaceOf is good only until held_ is cleared, which the outermost
 * Begin and End both do.
 */
#include <fitwell/win32/Win32ResizePass.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <windows.h>

#include <algorithm>
#include <vector>

namespace fitwell::win32 {

namespace {

// The largest width or height a window takes: the platform keeps coordinates within 16 bits.
constexpr std::int32_t kLargestPixels = 32767;

HWND Hwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}

}  // namespace

void Win32ResizePass::Begin() {
  // A nested Begin only raises the depth, say from 1 to 2, so the places and scales of the outer
  // pass stay.
  if (depth_++ > 0) return;
  held_.clear();
  scales_known_ = SkipStepOnFailure([&] {
    twips_per_pixel_x_ = screen_.TwipsPerPixelX();
    twips_per_pixel_y_ = screen_.TwipsPerPixelY();
  });
}

void Win32ResizePass::End() {
  // The depth is already 0 when Apply runs, so running() is false and PlaceOf answers null while
  // the windows move.
  if (depth_ == 0 || --depth_ > 0) return;
  Apply();
  held_.clear();
}

const PixelPlace* Win32ResizePass::HeldOf(WindowHandle window) const {
  for (const Held& held : held_) {
    if (held.window == window) return &held.place;
  }
  return nullptr;
}

PixelPlace* Win32ResizePass::PlaceOf(WindowHandle window) {
  if (!running() || !scales_known_) return nullptr;
  for (Held& held : held_) {
    if (held.window == window) return &held.place;
  }
  const HWND hwnd = Hwnd(window);
  RECT rect{};
  if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &rect)) return nullptr;
  const HWND parent = GetParent(hwnd);
  // A child window is moved in its parent's client coordinates, but GetWindowRect answers in
  // screen ones. With the parent's client area at (100, 150), a rectangle from (300, 200) to (500,
  // 260) gives left 200, top 50, width 200, height 60.
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<::POINT*>(&rect), 2);
  Held& held = held_.emplace_back();
  held.window = window;
  held.parent = reinterpret_cast<WindowHandle>(parent);
  PixelPlace& place = held.place;
  place.twips_per_pixel_x = twips_per_pixel_x_;
  place.twips_per_pixel_y = twips_per_pixel_y_;
  place.whole_twips_per_pixel_x = WholeTwipsPerPixel(twips_per_pixel_x_);
  place.whole_twips_per_pixel_y = WholeTwipsPerPixel(twips_per_pixel_y_);
  place.left = rect.left;
  place.top = rect.top;
  place.width = rect.right - rect.left;
  place.height = rect.bottom - rect.top;
  place.minimum_width = 0;
  place.minimum_height = 0;
  place.maximum_width = kLargestPixels;
  place.maximum_height = kLargestPixels;
  return &place;
}

void Win32ResizePass::Apply() {
  std::vector<WindowHandle> parents;
  for (const Held& held : held_) {
    if (held.place.written &&
        std::find(parents.begin(), parents.end(), held.parent) == parents.end()) {
      parents.push_back(held.parent);
    }
  }
  for (const WindowHandle parent : parents) {
    const auto count = std::count_if(held_.begin(), held_.end(), [&](const Held& held) {
      return held.place.written && held.parent == parent;
    });
    HDWP batch = BeginDeferWindowPos(static_cast<int>(count));
    for (const Held& held : held_) {
      if (batch == nullptr) break;
      // A window destroyed since it was held is left out, as one bad handle would make the whole
      // batch fail.
      if (!held.place.written || held.parent != parent || !IsWindow(Hwnd(held.window))) continue;
      const PixelPlace& place = held.place;
      // Each call may return a different handle, and the next call must use that one. Null means
      // the batch is gone and must not be ended.
      batch = DeferWindowPos(batch, Hwnd(held.window), nullptr, place.left, place.top, place.width,
                             place.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    // A batch the platform gave up on has moved nothing: each window is then moved alone.
    if (batch != nullptr && EndDeferWindowPos(batch)) {
      ++batches_;
      continue;
    }
    for (const Held& held : held_) {
      if (!held.place.written || held.parent != parent) continue;
      const PixelPlace& place = held.place;
      SetWindowPos(Hwnd(held.window), nullptr, place.left, place.top, place.width, place.height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
  }
  if (!parents.empty()) {
    RedrawWindow(Hwnd(form_), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

}  // namespace fitwell::win32
