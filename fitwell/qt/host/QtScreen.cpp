/*
 * Derives twips from the primary screen's logical DPI and pixel geometry; both sizes are built on
 * the per-pixel reads, so they use the same rounded scale a caller gets.
 */
#include <fitwell/qt/host/QtScreen.h>

#include <fitwell/host/Failure.h>

#include <QGuiApplication>
#include <QScreen>

namespace fitwell::qt {

namespace {
constexpr double kTwipsPerInch = 1440;
}

QScreen& QtScreen::Primary() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) Raise("there is no screen");
  return *screen;
}

float QtScreen::TwipsPerPixelX() const {
  return static_cast<float>(kTwipsPerInch / Primary().logicalDotsPerInchX());
}

float QtScreen::TwipsPerPixelY() const {
  return static_cast<float>(kTwipsPerInch / Primary().logicalDotsPerInchY());
}

// The product is taken in double and rounded to float once: 1920 pixels at 120 DPI give 1920 * 12
// = 23040.
float QtScreen::Width() const {
  return static_cast<float>(Primary().geometry().width() * static_cast<double>(TwipsPerPixelX()));
}

float QtScreen::Height() const {
  return static_cast<float>(Primary().geometry().height() * static_cast<double>(TwipsPerPixelY()));
}

}  // namespace fitwell::qt
