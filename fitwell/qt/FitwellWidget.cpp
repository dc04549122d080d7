#include <fitwell/qt/FitwellWidget.h>

#include <fitwell/qt/host/QtMembers.h>

#include <QPainter>

namespace fitwell::qt {

FitwellWidget::FitwellWidget(QWidget& form, bool user_mode) : QWidget(&form) {
  setProperty(kTypeProperty, QStringLiteral("Fitwell"));
  resize(kIconPixels, kIconPixels);
  // At run time the control has no face: it only arranges the others.
  if (user_mode) setVisible(false);
}

void FitwellWidget::paintEvent(QPaintEvent*) {
  // A form with its corner being dragged outward: the frame, a smaller frame inside, an arrow.
  QPainter painter(this);
  const QRect outer = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(outer, palette().button());
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawRect(outer);
  const QRect inner(outer.x() + 4, outer.y() + 4, outer.width() / 2, outer.height() / 2);
  painter.drawRect(inner);
  const QPoint from = inner.bottomRight() + QPoint(2, 2);
  const QPoint to = outer.bottomRight() - QPoint(4, 4);
  painter.drawLine(from, to);
  painter.drawLine(to, to - QPoint(5, 0));
  painter.drawLine(to, to - QPoint(0, 5));
}

}  // namespace fitwell::qt
