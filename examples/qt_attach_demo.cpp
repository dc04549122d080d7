// A form built in code from Qt widgets, kept in shape by Fitwell: the name box and the notes widen
// with the window, the notes also grow taller, and the button stays in the bottom right corner.
// Run it on a desktop and drag the window's border.

#include <fitwell/qt/FitwellWidget.h>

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
  using Axis = fitwell::qt::FitwellRule::Axis;
  using Action = fitwell::qt::FitwellRule::Action;

  QApplication application(argc, argv);
  QWidget form;
  form.setObjectName("frmContact");
  form.setWindowTitle("Contact");
  form.resize(420, 170);
  Place("lblName", {8, 12, 60, 20}, new QLabel("Name:", &form));
  auto* name = Place("txtName", {72, 10, 340, 24}, new QLineEdit(&form));
  Place("lblNotes", {8, 44, 60, 20}, new QLabel("Notes:", &form));
  auto* notes = Place("txtNotes", {72, 42, 340, 86}, new QPlainTextEdit(&form));
  auto* ok = Place("cmdOK", {332, 136, 80, 26}, new QPushButton("OK", &form));

  // A newly placed control: every widget has a rule that keeps it where it is until it is changed.
  auto* fitwell = new fitwell::qt::FitwellWidget(&form);
  fitwell->rule(name).setAction(Axis::Width, Action::FollowChange);
  fitwell->rule(notes).setAction(Axis::Width, Action::FollowChange);
  fitwell->rule(notes).setAction(Axis::Height, Action::FollowChange);
  fitwell->rule(ok).setAction(Axis::Left, Action::FollowChange);
  fitwell->rule(ok).setAction(Axis::Top, Action::FollowChange);

  form.show();
  return QApplication::exec();
}
