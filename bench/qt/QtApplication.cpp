#include "QtApplication.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace fitwell::bench {

namespace {

// The offscreen platform says so for every window it cannot give size hints; that is noise here.
void QuietWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler(QuietWarnings);
  static int argc = 1;
  static char name[] = "fitwell_bench";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit Qt's own globals go before a static application object would, and
  // destroying it then crashes.
  new QApplication(argc, argv);
}

}  // namespace fitwell::bench
