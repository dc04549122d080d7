/*
 * Paints small pictures with QPainter instead of loading image files. DrawPicture makes a
 * transparent pixmap, picks a drawing function by name and hands it the painter and the size;
 * PictureIcon wraps the result as a 16 x 16 icon. The drawing functions place their shapes mostly
 * as fractions of the size, and the arrows go through Arrow and ArrowHead. The painter's pen and
 * brush are shared state: a helper may leave them changed, so set both again after calling one.
 */
#include <fitwell/qt/design/Pictures.h>

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace fitwell::qt {

namespace {

const QColor kInk(40, 40, 40);
const QColor kArrow(0, 90, 200);

// Fills a triangle with its point at tip, using the pen and brush the caller has set. The line
// runs from the tip back along the shaft, and the other two corners lie size away from the tip,
// turned 180/7 (about 26) degrees to either side of it. QLineF measures angles counter-clockwise
// while y grows downwards, hence the minus before each sine. With tip (10, 0), from (0, 0) and
// size 7 the angle is 180 degrees and the corners fall near (3.7, 3) and (3.7, -3).
void ArrowHead(QPainter& painter, QPointF tip, QPointF from, qreal size) {
  const QLineF line(tip, from);
  const qreal angle = qDegreesToRadians(line.angle());
  const QPointF left =
      tip + QPointF(std::cos(angle + M_PI / 7) * size, -std::sin(angle + M_PI / 7) * size);
  const QPointF right =
      tip + QPointF(std::cos(angle - M_PI / 7) * size, -std::sin(angle - M_PI / 7) * size);
  painter.drawPolygon(QPolygonF({tip, left, right}));
}

// The shaft takes the pen and the heads take the brush too, so callers set both to the same
// colour. For the second head the two ends simply swap roles.
void Arrow(QPainter& painter, QPointF from, QPointF to, qreal head, bool both_ends) {
  painter.drawLine(from, to);
  ArrowHead(painter, to, from, head);
  if (both_ends) ArrowHead(painter, from, to, head);
}

// Leaves the brush in the title strip's colour and the pen in ink, so callers must set their own
// before drawing on.
void SmallWindow(QPainter& painter, QRectF frame) {
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(frame);
  painter.setBrush(QColor(0, 70, 160));
  painter.drawRect(QRectF(frame.left(), frame.top(), frame.width(), 2.5));
}

void DrawControl(QPainter& painter, QSizeF size) {
  // The half-pixel offsets centre a one-pixel pen on a pixel, which keeps the edges sharp under
  // antialiasing. At 16 x 16 the box starts at (1.5, 4.5) and measures 13 x 7.
  const QRectF box(1.5, 4.5, size.width() - 3, size.height() - 9);
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(QColor(235, 240, 250));
  painter.drawRect(box);
  painter.setPen(QPen(kInk, 1));
  painter.drawLine(QPointF(box.left() + 3, box.center().y()),
                   QPointF(box.right() - 3, box.center().y()));
}

void DrawPadlock(QPainter& painter, QSizeF size) {
  const qreal w = size.width();
  const qreal h = size.height();
  painter.setPen(QPen(kInk, 1.6));
  painter.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the ellipse. Its
  // centre is at 0.1 + 0.5 / 2 = 0.35 of the height, just where the two legs below begin.
  painter.drawArc(QRectF(w * 0.3, h * 0.1, w * 0.4, h * 0.5), 0, 180 * 16);
  painter.drawLine(QPointF(w * 0.3, h * 0.35), QPointF(w * 0.3, h * 0.5));
  painter.drawLine(QPointF(w * 0.7, h * 0.35), QPointF(w * 0.7, h * 0.5));
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(QColor(220, 170, 40));
  // Drawn after the shackle, so that the body, starting at 0.45 of the height, covers the ends of
  // the legs, which reach down to 0.5.
  painter.drawRect(QRectF(w * 0.2, h * 0.45, w * 0.6, h * 0.45));
  painter.setBrush(kInk);
  painter.drawEllipse(QPointF(w * 0.5, h * 0.65), w * 0.06, h * 0.06);
}

void DrawHeightWithForm(QPainter& painter, QSizeF size) {
  const qreal w = size.width();
  const qreal h = size.height();
  SmallWindow(painter, QRectF(0.5, 1.5, w * 0.6, h - 3));
  painter.setPen(QPen(kArrow, 1.2));
  painter.setBrush(kArrow);
  // The window takes the left 0.6 of the width and the arrow stands at 0.82, so they stay apart:
  // at 16 pixels the window ends at 10.1 and the shaft is at 13.1.
  Arrow(painter, QPointF(w * 0.82, 1.5), QPointF(w * 0.82, h - 1.5), w * 0.2, true);
}

void DrawWidthWithForm(QPainter& painter, QSizeF size) {
  const qreal w = size.width();
  const qreal h = size.height();
  SmallWindow(painter, QRectF(1.5, 0.5, w - 3, h * 0.6));
  painter.setPen(QPen(kArrow, 1.2));
  painter.setBrush(kArrow);
  Arrow(painter, QPointF(1.5, h * 0.82), QPointF(w - 1.5, h * 0.82), h * 0.2, true);
}

void DrawControlWithArrows(QPainter& painter, QSizeF size) {
  const qreal w = size.width();
  const qreal h = size.height();
  const QRectF control(w * 0.2, h * 0.3, w * 0.55, h * 0.42);
  painter.setPen(QPen(kInk, 1.5));
  painter.setBrush(QColor(235, 240, 250));
  painter.drawRect(control);
  painter.setPen(QPen(kArrow, 1.5));
  painter.setBrush(kArrow);
  // A fixed length in pixels, as is the font size below: heads and captions do not grow with the
  // picture, while the control and the shafts do.
  const qreal head = 7;
  // The two position arrows have one head and point from the picture's edge to the control; the
  // two size arrows further down have a head at both ends and span the control's side.
  Arrow(painter, QPointF(control.center().x(), h * 0.04),
        QPointF(control.center().x(), control.top()), head, false);
  Arrow(painter, QPointF(w * 0.01, control.center().y()),
        QPointF(control.left(), control.center().y()), head, false);
  const qreal height_x = control.right() + w * 0.04;
  Arrow(painter, QPointF(height_x, control.top()), QPointF(height_x, control.bottom()), head, true);
  const qreal width_y = control.bottom() + h * 0.1;
  Arrow(painter, QPointF(control.left(), width_y), QPointF(control.right(), width_y), head, true);
  painter.setPen(kInk);
  QFont font = painter.font();
  font.setPointSizeF(7.5);
  painter.setFont(font);
  // Given a point, drawText puts the text's baseline there, not its top; the width caption uses a
  // rectangle instead so that it can be centred.
  painter.drawText(QPointF(control.center().x() + 5, h * 0.14), "Top");
  painter.drawText(QPointF(w * 0.01, control.center().y() - 5), "Left");
  painter.drawText(QPointF(height_x + 4, control.center().y() + 4), "Height");
  painter.drawText(QRectF(control.left(), width_y + 2, control.width(), h * 0.15), Qt::AlignHCenter,
                   "Width");
}

void DrawLogo(QPainter& painter, QSizeF size) {
  const QRectF area(1, 1, size.width() - 2, size.height() - 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 70, 160));
  painter.drawRoundedRect(area, 6, 6);
  painter.setPen(Qt::white);
  QFont font("Verdana");
  font.setBold(true);
  // Sized in pixels, so the text keeps to half the picture's height whatever the screen's
  // resolution.
  font.setPixelSize(static_cast<int>(size.height() * 0.5));
  painter.setFont(font);
  painter.drawText(area, Qt::AlignCenter, "Velmora");
}

}  // namespace

QPixmap DrawPicture(const std::string& name, QSize size) {
  QPixmap pixmap(size);
  // A new pixmap's contents are undefined until filled; this also makes an unmatched name come out
  // as an empty picture.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QSizeF area(size);
  if (name == "Control") {
    DrawControl(painter, area);
  } else if (name == "Fixed") {
    DrawPadlock(painter, area);
  } else if (name == "HeightWithForm") {
    DrawHeightWithForm(painter, area);
  } else if (name == "WidthWithForm") {
    DrawWidthWithForm(painter, area);
  } else if (name == "ControlWithArrows") {
    DrawControlWithArrows(painter, area);
  } else if (name == "logo") {
    DrawLogo(painter, area);
  }
  return pixmap;
}

QIcon PictureIcon(const std::string& name) {
  // An empty name gives a null icon, whereas an unknown one gives a 16 x 16 icon with nothing
  // visible in it.
  if (name.empty()) return {};
  return QIcon(DrawPicture(name, QSize(16, 16)));
}

}  // namespace fitwell::qt
