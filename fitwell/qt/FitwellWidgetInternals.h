#pragma once

// What the system's own code makes of a FitwellWidget beyond its public surface: the face of a
// control that the host creates and sites itself, as the fitwell-qt command does. Qt programs
// never need it; it is not installed.

#include <fitwell/qt/FitwellWidget.h>

#include <QWidget>

namespace fitwell::qt {

class FitwellWidgetInternals {
 public:
  // A child of form with no control of its own, hidden while the form runs (user_mode).
  static FitwellWidget* MakeFace(QWidget& form, bool user_mode) {
    return new FitwellWidget(form, user_mode);
  }
};

}  // namespace fitwell::qt
