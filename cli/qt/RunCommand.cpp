#include <cli/qt/RunCommand.h>

#include <cli/ExitStatus.h>
#include <cli/qt/FormPicture.h>
#include <cli/qt/FormWindow.h>
#include <cli/qt/PngFile.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <QApplication>
#include <QPixmap>

#include <iostream>

namespace fitwell::cli::qt {

namespace {

// A size beyond the 32-bit range, or a picture too large to take.
// The largest side of a picture: a form wider or taller would take gigabytes to paint.
constexpr int kLongestPictureSide = 16384;

// The failures the controls reported since the last call, as the platform shows them.
void ReportErrors(const ShownForm& window, std::size_t& reported) {
  const auto& errors = window.errors();
  for (; reported < errors.size(); ++reported) {
    std::cerr << "fitwell-qt: error in a Fitwell control: " << errors[reported] << '\n';
  }
}

}  // namespace

int RunForm(ShownForm& window, const std::vector<Screenshot>& screenshots) {
  std::size_t reported = 0;
  // Pictured only: the window is never painted, as Qt's painting of a widget's children recurses
  // once a sibling (FormPicture.h).
  if (!screenshots.empty()) window.form().setUpdatesEnabled(false);
  window.Show();
  ReportErrors(window, reported);
  if (screenshots.empty()) {
    const int status = QApplication::exec();
    ReportErrors(window, reported);
    return status;
  }
  for (const Screenshot& screenshot : screenshots) {
    if (screenshot.size) {
      Twips width = 0;
      Twips height = 0;
      try {
        width = RoundToInt32(screenshot.size->width);
        height = RoundToInt32(screenshot.size->height);
      } catch (const Error& error) {
        std::cerr << "fitwell-qt: " << error.what() << '\n';
        return kBadInput;
      }
      window.ResizeTo(width, height);
      ReportErrors(window, reported);
    }
    const QSize pixels = window.form().size();
    if (pixels.width() > kLongestPictureSide || pixels.height() > kLongestPictureSide) {
      std::cerr << "fitwell-qt: " << screenshot.path << ": the form is " << pixels.width() << " x "
                << pixels.height() << " pixels, beyond the " << kLongestPictureSide
                << " pixels a side a picture may have\n";
      return kBadInput;
    }
    const QImage picture = FormPicture(window.form());
    WritePng(screenshot.path, PngBytes(picture, screenshot.path));
  }
  return kSucceeded;
}

}  // namespace fitwell::cli::qt
