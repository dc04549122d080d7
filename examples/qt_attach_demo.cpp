// A form built in code from Qt widgets, kept in shape by Fitwell: the name box and the notes widen
// with the window, the notes also grow taller, and the button stays in the bottom right corner.
// Run it on a desktop and drag the window's border.

#include <fitwell/model/Actions.h>
#include <fitwell/model/ResizeObjects.h>
#include <fitwell/qt/Attach.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace {

template <class Widget>
Widget* Place(const char* name, QRect place, Widget* widget) {
  widget->setObjectName(name);
  widget->setGeometry(place);
  return widget;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget form;
  form.setObjectName("frmContact");
  form.setWindowTitle("Contact");
  form.resize(420, 170);
  Place("lblName", {8, 12, 60, 20}, new QLabel("Name:", &form));
  Place("txtName", {72, 10, 340, 24}, new QLineEdit(&form));
  Place("lblNotes", {8, 44, 60, 20}, new QLabel("Notes:", &form));
  Place("txtNotes", {72, 42, 340, 86}, new QPlainTextEdit(&form));
  Place("cmdOK", {332, 136, 80, 26}, new QPushButton("OK", &form));

  // A newly placed control: its rules keep every widget where it is until they are changed here.
  const std::shared_ptr<fitwell::Fitwell> control = fitwell::qt::AttachFitwell(form);
  control->SyncRules(fitwell::kTrue);
  fitwell::ResizeObjects& rules = *control->ResizeObjects();
  rules.Item("txtName")->SetWidthResizeAction(fitwell::rtResizeWithForm);
  rules.Item("txtNotes")->SetWidthResizeAction(fitwell::rtResizeWithForm);
  rules.Item("txtNotes")->SetHeightResizeAction(fitwell::btResizeWithForm);
  rules.Item("cmdOK")->SetLeftPositionAction(fitwell::lftPositionWithForm);
  rules.Item("cmdOK")->SetTopPositionAction(fitwell::topPositionWithForm);

  form.show();
  return QApplication::exec();
}
