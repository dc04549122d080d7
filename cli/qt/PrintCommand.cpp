#include <cli/qt/PrintCommand.h>

#include <cli/ExitStatus.h>
#include <cli/Preview.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/qt/design/PreviewSource.h>
#include <fitwell/qt/host/QtContainer.h>

#include <algorithm>
#include <iostream>

namespace fitwell::cli::qt {

namespace {

// The outer size a user dragging the form's border to asked ends at, as the in-memory window
// system answers a drag: asked in whole pixels, held within the tracking limits the procedure
// installed on the window answers with, starting from none and the screen.
FormSize DraggedSize(QWidget& form, FormSize asked) {
  const auto site = fitwell::qt::QtFormSite::Of(form);
  const Screen& screen = site->screen();
  fitwell::qt::QtWindowSystem& windows = site->windows();
  const float per_x = screen.TwipsPerPixelX();
  const float per_y = screen.TwipsPerPixelY();
  const WindowHandle window = windows.HandleOf(form);
  MINMAXINFO info{};
  info.ptMaxTrackSize = POINT{RoundToInt32(screen.Width() / static_cast<double>(per_x)),
                              RoundToInt32(screen.Height() / static_cast<double>(per_y))};
  windows.CallWindowProcA(windows.InstalledProcedure(window), window, kWmGetMinMaxInfo, 0,
                          reinterpret_cast<WindowLParam>(&info));
  // The minimum wins over a maximum below it.
  const auto held = [](float length, float per_pixel, std::int32_t least, std::int32_t most) {
    const std::int32_t pixels = RoundToInt32(length / static_cast<double>(per_pixel));
    return PixelsToTwips(std::max(least, std::min(pixels, most)), per_pixel);
  };
  return {held(asked.width, per_x, info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
          held(asked.height, per_y, info.ptMinTrackSize.y, info.ptMaxTrackSize.y)};
}

}  // namespace

int PrintForm(ShownForm& window, const std::vector<FormSize>& sizes, std::ostream& out) {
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
                        window.Controls(), fitwell::qt::ContainersOf(members), before);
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
      const Screen& screen = fitwell::qt::QtFormSite::Of(window.form())->screen();
      held = HeldAt(size, DraggedSize(window.form(), size), screen.TwipsPerPixelX(),
                    screen.TwipsPerPixelY());
    });
    try {
      window.ResizeTo(RoundToInt32(size.width), RoundToInt32(size.height));
    } catch (const Error& error) {
      std::cerr << "fitwell-qt: " << error.what() << '\n';
      return kBadInput;
    }
    frames.push_back(capture(StepTitle(false, size), &frames.back()));
    frames.back().held_at = held;
    frames.back().findings = FrameFindings(frames.front(), frames.back());
  }
  PrintPreview(frames, out);
  return kSucceeded;
}

}  // namespace fitwell::cli::qt
