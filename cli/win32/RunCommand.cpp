#include <cli/win32/RunCommand.h>

#include <cli/ExitStatus.h>
#include <cli/Preview.h>
#include <cli/formfile/FormHolders.h>
#include <cli/win32/FormWindows.h>
#include <cli/win32/WindowPicture.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <windows.h>

#include <algorithm>
#include <iostream>

namespace fitwell::cli::win32 {

namespace {

// The outer size a user dragging the form's border to asked ends at: asked in whole pixels, held
// within the tracking limits the form's window answers, starting from none and the screen.
FormSize DraggedSize(const FormWindows& window, FormSize asked, const Screen& screen) {
  const float per_x = screen.TwipsPerPixelX();
  const float per_y = screen.TwipsPerPixelY();
  MINMAXINFO info{};
  info.ptMaxTrackSize = {RoundToInt32(screen.Width() / static_cast<double>(per_x)),
                         RoundToInt32(screen.Height() / static_cast<double>(per_y))};
  SendMessageW(reinterpret_cast<HWND>(window.form()), WM_GETMINMAXINFO, 0,
               reinterpret_cast<LPARAM>(&info));
  // The minimum wins over a maximum below it.
  const auto held = [](float length, float per_pixel, LONG least, LONG most) {
    const std::int32_t pixels = RoundToInt32(length / static_cast<double>(per_pixel));
    return PixelsToTwips(std::max<std::int32_t>(least, std::min<std::int32_t>(pixels, most)),
                         per_pixel);
  };
  return {held(asked.width, per_x, info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
          held(asked.height, per_y, info.ptMinTrackSize.y, info.ptMaxTrackSize.y)};
}

std::wstring Wide(const std::string& text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

}  // namespace

int PrintForm(const FormFile& file, const std::vector<FormSize>& sizes, std::ostream& out) {
  FormWindows window(file);
  const design::ContainerOf holders = HoldersOf(file);
  const Member& form = *window.Members().front();
  const auto outer_size = [&] {
    return std::pair{form.ReadLength(MemberProperty::Width),
                     form.ReadLength(MemberProperty::Height)};
  };
  window.Show();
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
                        window.Controls(), holders, before);
  };
  std::vector<PreviewFrame> frames;
  frames.push_back(capture("load", nullptr));
  // Once the first showing is over, a form outside its limits has been resized within them: a
  // step of its own.
  FormWindows::Settle();
  if (outer_size() != own_size) {
    frames.push_back(capture(kFirstShowTitle, &frames.back()));
    frames.back().findings = FrameFindings(frames.front(), frames.back());
  }
  const Screen& screen = window.screen();
  for (const FormSize& size : sizes) {
    std::optional<FormSize> held;
    SkipStepOnFailure([&] {
      held = HeldAt(size, DraggedSize(window, size, screen), screen.TwipsPerPixelX(),
                    screen.TwipsPerPixelY());
    });
    try {
      window.ResizeTo(RoundToInt32(size.width), RoundToInt32(size.height));
    } catch (const Error& error) {
      std::cerr << "fitwell-win32: " << error.what() << '\n';
      return kBadInput;
    }
    frames.push_back(capture(StepTitle(false, size), &frames.back()));
    frames.back().held_at = held;
    frames.back().findings = FrameFindings(frames.front(), frames.back());
  }
  PrintPreview(frames, out);
  return kSucceeded;
}

int RunForm(const FormFile& file, const std::vector<Screenshot>& screenshots) {
  FormWindows window(file);
  window.Show();
  FormWindows::Settle();
  std::size_t reported = 0;
  const auto report = [&] {
    for (; reported < window.errors().size(); ++reported) {
      std::cerr << "fitwell-win32: error in a Fitwell control: " << window.errors()[reported]
                << '\n';
    }
  };
  report();
  if (screenshots.empty()) {
    MSG message;
    while (IsWindow(reinterpret_cast<HWND>(window.form())) &&
           GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    report();
    return kSucceeded;
  }
  for (const Screenshot& screenshot : screenshots) {
    if (screenshot.size) {
      try {
        window.ResizeTo(RoundToInt32(screenshot.size->width),
                        RoundToInt32(screenshot.size->height));
      } catch (const Error& error) {
        std::cerr << "fitwell-win32: " << error.what() << '\n';
        return kBadInput;
      }
      report();
    }
    if (!WriteWindowPicture(reinterpret_cast<HWND>(window.form()), Wide(screenshot.path))) {
      std::cerr << "fitwell-win32: " << screenshot.path << ": cannot write the picture\n";
      return kBadInput;
    }
  }
  return kSucceeded;
}

}  // namespace fitwell::cli::win32
