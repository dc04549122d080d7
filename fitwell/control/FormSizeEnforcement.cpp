/*
 * Converts the control's twip limits to pixels and hooks the host form's window with them, or
 * removes that hook. Both act only in user mode with a held form.
 */
#include <fitwell/control/Fitwell.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/sizelimit/Globals.h>

namespace fitwell {

// The limits are converted once, here: a running enforcement keeps them until it starts again.
void Fitwell::StartFormSizeEnforcement() {
  if (!container_.UserMode() || enforce_form_size_ != kTrue || HostForm() == nullptr) return;
  const WindowHandle window = HostForm()->ReadHwnd();
  const Screen& screen = container_.TheScreen();
  const float per_pixel_x = screen.TwipsPerPixelX();
  const float per_pixel_y = screen.TwipsPerPixelY();
  const std::int32_t max_height = TwipsToPixels(max_form_size_y_, per_pixel_y);
  const std::int32_t max_width = TwipsToPixels(max_form_size_x_, per_pixel_x);
  const std::int32_t min_height = TwipsToPixels(min_form_size_y_, per_pixel_y);
  const std::int32_t min_width = TwipsToPixels(min_form_size_x_, per_pixel_x);
  // All four limits share one type, so a swapped pair would still compile: minimums go first,
  // width before height.
  Globals::HookWindow(container_.Windows(), window, min_width, min_height, max_width, max_height);
}

// The enforcement setting is not tested here, because its setter has already stored the new value
// when it calls this.
void Fitwell::StopFormSizeEnforcement() {
  SkipStepOnFailure([&] {
    if (!container_.UserMode() || HostForm() == nullptr) return;
    Globals::UnhookWindow(container_.Windows(), HostForm()->ReadHwnd());
  });
}

}  // namespace fitwell
