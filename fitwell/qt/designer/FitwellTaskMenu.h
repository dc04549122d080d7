#pragma once

// The task menu of a Fitwell on a form being designed: "Edit Resize Rules..." (also on a
// double-click) and "About Fitwell...". The rules editor's Apply and OK write the settings through
// the form window's cursor, as the property editor would, so that Designer marks the form changed,
// Undo gives the old rules back and Save writes the new ones into the .ui.

#include <fitwell/qt/FitwellWidget.h>

#include <QAction>
#include <QDesignerTaskMenuExtension>
#include <QExtensionFactory>
#include <QPointer>

namespace fitwell::qt {

class FitwellTaskMenu : public QObject, public QDesignerTaskMenuExtension {
  Q_OBJECT
  Q_INTERFACES(QDesignerTaskMenuExtension)

 public:
  FitwellTaskMenu(FitwellWidget* widget, QObject* parent);

  QAction* preferredEditAction() const override { return edit_; }
  QList<QAction*> taskActions() const override { return {edit_, about_}; }

  // Opens the rules editor and runs it until it closes.
  void EditRules();

 private:
  QPointer<FitwellWidget> widget_;
  QAction* edit_;
  QAction* about_;
};

class FitwellTaskMenuFactory : public QExtensionFactory {
  Q_OBJECT

 public:
  explicit FitwellTaskMenuFactory(QExtensionManager* parent = nullptr);

 protected:
  QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

}  // namespace fitwell::qt
