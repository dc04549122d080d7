/*
 * Qt's resize takes the client size, so the frame's pixels come off the outer size once it is
 * converted from twips.
 */
#include <cli/qt/WindowSize.h>

#include <cli/qt/ShownForm.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/qt/host/QtContainer.h>

#include <algorithm>

namespace fitwell::cli::qt {

void ResizeWindowTo(QWidget& form, Twips width, Twips height) {
  const Screen& screen = fitwell::qt::QtFormSite::Of(form)->screen();
  const QSize frame = fitwell::qt::FrameExtra(form);
  // A size smaller than the frame gives 0, not a negative length.
  form.resize(std::max(0, TwipsToPixels(width, screen.TwipsPerPixelX()) - frame.width()),
              std::max(0, TwipsToPixels(height, screen.TwipsPerPixelY()) - frame.height()));
  ShownForm::Settle();
}

}  // namespace fitwell::cli::qt
