// The design views' tests, one QtTest class after another in one application.

#include "Suites.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  int failed = 0;
  failed += fitwell::qt_test::RunDefineResizeViewTests(argc, argv);
  failed += fitwell::qt_test::RunControlsViewTests(argc, argv);
  failed += fitwell::qt_test::RunAboutViewTests(argc, argv);
  failed += fitwell::qt_test::RunLivePreviewTests(argc, argv);
  return failed == 0 ? 0 : 1;
}
