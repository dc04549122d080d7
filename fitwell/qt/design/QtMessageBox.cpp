/*
 * Shows a message in a modal QMessageBox and turns the button pressed into an answer. Show blocks
 * in the box's event loop; if a script is queued, it takes one and runs it inside that loop. Each
 * message is recorded with its answer once its box has closed, so a box opened from within a
 * script is recorded before the outer one.
 */
#include <fitwell/qt/design/QtMessageBox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace fitwell::qt {

namespace {

QMessageBox::Icon IconOf(widgets::MessageIcon icon) {
  switch (icon) {
    case widgets::MessageIcon::Question:
      return QMessageBox::Question;
    case widgets::MessageIcon::Information:
      return QMessageBox::Information;
    case widgets::MessageIcon::Exclamation:
      return QMessageBox::Warning;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

widgets::MessageAnswer QtMessageBox::Show(const widgets::Message& message) {
  // The active modal dialog comes first, so that the box opens over the dialog the user is working
  // in.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  QMessageBox box(IconOf(message.icon), QString::fromStdString(message.title),
                  QString::fromStdString(message.text), QMessageBox::NoButton, owner);
  box.setStandardButtons(message.buttons == widgets::MessageButtons::OKCancel
                             ? QMessageBox::Ok | QMessageBox::Cancel
                             : QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(message.buttons == widgets::MessageButtons::OKCancel ? QMessageBox::Cancel
                                                                           : QMessageBox::Ok);
  if (!scripts_.empty()) {
    auto script = std::move(scripts_.front());
    // Removed before the box runs, so a further box opened meanwhile takes the next script.
    scripts_.pop_front();
    // A zero timer fires once exec is processing events; with the box as context, it is dropped if
    // the box goes first.
    QTimer::singleShot(0, &box, [&box, script = std::move(script)] {
      script(box);
      // The script has already closed the box by a click of its own.
      if (!box.isVisible()) return;
      if (QAbstractButton* escape = box.escapeButton()) {
        escape->click();
      } else {
        box.reject();
      }
    });
  }
  box.exec();
  QAbstractButton* pressed = box.clickedButton();
  // Anything but a press of OK, including no button at all, counts as Cancel.
  const widgets::MessageAnswer answer =
      pressed != nullptr && box.standardButton(pressed) == QMessageBox::Ok
          ? widgets::MessageAnswer::OK
          : widgets::MessageAnswer::Cancel;
  shown_.push_back({message, answer});
  return answer;
}

}  // namespace fitwell::qt
