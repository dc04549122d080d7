// A program that uses fitwell::qt: a form of Qt widgets built in code, resized offscreen, whose text
// box must follow the form's width. Exits 1 when it does not.

#include <fitwell/model/Actions.h>
#include <fitwell/model/ResizeObjects.h>
#include <fitwell/qt/Attach.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget form;
  form.setObjectName("frmContact");
  form.resize(300, 200);
  auto* text = new QLineEdit(&form);
  text->setObjectName("txtName");
  text->setGeometry(10, 10, 200, 20);

  const auto control = fitwell::qt::AttachFitwell(form);
  control->SyncRules(fitwell::kTrue);
  control->ResizeObjects()->Item("txtName")->SetWidthResizeAction(fitwell::rtResizeWithForm);
  form.show();
  QApplication::processEvents();
  form.resize(400, 200);
  QApplication::processEvents();

  std::printf("txtName: %d x %d at %d, %d\n", text->width(), text->height(), text->x(), text->y());
  return text->geometry() == QRect(10, 10, 300, 20) ? 0 : 1;
}
