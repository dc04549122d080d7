#include <fitwell/qt/design/TwipScale.h>

#include <fitwell/host/Conversions.h>

#include <QString>
#include <QStringList>

namespace fitwell::qt {

int TwipScale::X(Twips twips) const {
  return TwipsToPixels(twips, twips_per_pixel_x);
}

int TwipScale::Y(Twips twips) const {
  return TwipsToPixels(twips, twips_per_pixel_y);
}

QRect TwipScale::ToPixels(const widgets::Rect& rect) const {
  return {X(rect.left), Y(rect.top), X(rect.width), Y(rect.height)};
}

QSize TwipScale::ClientSize(const widgets::Window& window) const {
  return {X(window.client_width), Y(window.client_height)};
}

QFont ToQFont(const widgets::Font& font) {
  QFont result;
  // The places of the labels were made for the face's narrow letters; where it is missing, a
  // condensed face keeps the captions inside them.
  result.setFamilies(QStringList{QString::fromStdString(font.face),
                                 QStringLiteral("DejaVu Sans Condensed"),
                                 QStringLiteral("Liberation Sans Narrow")});
  result.setPointSizeF(font.points);
  result.setBold(font.bold);
  return result;
}

}  // namespace fitwell::qt
