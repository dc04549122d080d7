#pragma once

// Loading a Qt Designer form that holds a Fitwell with QUiLoader, without the Designer plugin in a
// plugin folder: UiLoader creates the Fitwell itself, and everything else as QUiLoader does.
//
//   fitwell::qt::UiLoader loader;
//   QFile file("customer.ui");
//   QWidget* form = loader.load(&file);
//
// Only this header needs Qt's UiTools module (link Qt6::UiTools); the library does not.

#include <fitwell/qt/FitwellWidget.h>

#include <QUiLoader>

namespace fitwell::qt {

// The class name a .ui file gives the Fitwell.
inline constexpr char kFitwellClassName[] = "fitwell::qt::FitwellWidget";

class UiLoader : public QUiLoader {
 public:
  using QUiLoader::QUiLoader;

  QWidget* createWidget(const QString& class_name, QWidget* parent = nullptr,
                        const QString& name = QString()) override {
    if (class_name != QLatin1String(kFitwellClassName)) {
      return QUiLoader::createWidget(class_name, parent, name);
    }
    auto* fitwell = design_time_ ? new FitwellWidget(parent, FitwellWidget::DesignTime{})
                                 : new FitwellWidget(parent);
    fitwell->setObjectName(name);
    return fitwell;
  }

  // Design-time Fitwells hold their settings as text and move nothing, for tools that read or
  // edit a form without running it.
  void setDesignTime(bool design_time) { design_time_ = design_time; }

 private:
  bool design_time_ = false;
};

}  // namespace fitwell::qt
