#include <cli/ShownFormPrint.h>

#include <cli/ExitStatus.h>
#include <cli/Preview.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace fitwell::cli {

namespace {

// The outer size a user dragging the form's border to asked ends at: asked in whole pixels, held
// within the tracking limits the window answers, starting from none and the screen.
FormSize DraggedSize(PrintedWindow& window, FormSize asked) {
  const Screen& screen = window.screen();
  const float per_x = screen.TwipsPerPixelX();
  const float per_y = screen.TwipsPerPixelY();
  MINMAXINFO info{};
  info.ptMaxTrackSize = POINT{RoundToInt32(screen.Width() / static_cast<double>(per_x)),
                              RoundToInt32(screen.Height() / static_cast<double>(per_y))};
  window.AskTrackingSize(info);
  // The minimum wins over a maximum below it.
  const auto held = [](float length, float per_pixel, std::int32_t least, std::int32_t most) {
    const std::int32_t pixels = RoundToInt32(length / static_cast<double>(per_pixel));
    return PixelsToTwips(std::max(least, std::min(pixels, most)), per_pixel);
  };
  return {held(asked.width, per_x, info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
          held(asked.height, per_y, info.ptMinTrackSize.y, info.ptMaxTrackSize.y)};
}

}  // namespace

int PrintShownForm(PrintedWindow& window, const std::vector<FormSize>& sizes, std::ostream& out,
                   std::string_view program) {
  const auto outer_size = [&] {
    const Member& form = *window.Members().front();
    return std::pair{form.ReadLength(MemberProperty::Width),
                     form.ReadLength(MemberProperty::Height)};
  };
  window.ShowAtOwnSize();
  const auto own_size = outer_size();
  std::size_t reported = 0;
  // The first failure since the frame before, as the preview's step reports it.
  const auto capture = [&](std::string title, const PreviewFrame* before) {
    const auto& errors = window.errors();
    std::optional<std::string> error;
    if (reported < errors.size()) error = errors[reported];
    reported = errors.size();
    const auto members = window.Members();
    return CaptureFrame(std::move(title), std::move(error), *members.front(), members,
                        window.Controls(), window.ContainersOf(members), before);
  };
  std::vector<PreviewFrame> frames;
  frames.push_back(capture("load", nullptr));
  // Once the first showing is over, a form outside its limits has been resized within them: a
  // step of its own. For a form within them the load step is read again then, with what the
  // showing left to run (a deferred synchronisation) done.
  window.Settle();
  if (outer_size() != own_size) {
    frames.push_back(capture(kFirstShowTitle, &frames.back()));
    frames.back().findings = FrameFindings(frames.front(), frames.back());
  } else {
    reported = 0;
    frames.back() = capture("load", nullptr);
  }
  for (const FormSize& size : sizes) {
    std::optional<FormSize> held;
    SkipStepOnFailure([&] {
      const Screen& screen = window.screen();
      held =
          HeldAt(size, DraggedSize(window, size), screen.TwipsPerPixelX(), screen.TwipsPerPixelY());
    });
    try {
      window.ResizeTo(RoundToInt32(size.width), RoundToInt32(size.height));
    } catch (const Error& error) {
      std::cerr << program << ": " << error.what() << '\n';
      return kBadInput;
    }
    frames.push_back(capture(StepTitle(false, size), &frames.back()));
    frames.back().held_at = held;
    frames.back().findings = FrameFindings(frames.front(), frames.back());
  }
  PrintPreview(frames, out);
  return kSucceeded;
}

}  // namespace fitwell::cli
