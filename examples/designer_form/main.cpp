// A Qt Designer form compiled by uic (CMake's AUTOUIC) and nothing else: the Fitwell placed on
// main-window.ui in Designer keeps the window in shape by the rules stored in the form. There is
// no Fitwell code here. Run it on a desktop and drag the window's border, or render it:
//
//   fitwell_designer_form --screenshot small.png --size 520x360 --screenshot big.png ...
//
// (sizes in pixels, the window's own size; without a display set QT_QPA_PLATFORM=offscreen).

#include "ui_main-window.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  Ui::frmOrder form;
  form.setupUi(&window);
  window.show();
  if (argc == 1) return QApplication::exec();

  // --screenshot PATH --size WxH, repeated.
  for (int i = 1; i < argc; i += 4) {
    int width = 0;
    int height = 0;
    if (i + 3 >= argc || std::strcmp(argv[i], "--screenshot") != 0 ||
        std::strcmp(argv[i + 2], "--size") != 0 ||
        std::sscanf(argv[i + 3], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
      std::fprintf(stderr, "usage: %s [--screenshot OUT.png --size WIDTHxHEIGHT]...\n", argv[0]);
      return 2;
    }
    window.resize(width, height);
    QApplication::processEvents();
    if (!window.grab().save(argv[i + 1], "PNG")) {
      std::fprintf(stderr, "%s: could not write %s\n", argv[0], argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
