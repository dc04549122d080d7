#pragma once

// The Qt Designer plugin: the Fitwell in the widget box (group "Fitwell"), created on a form being
// designed as its design-time widget, and the task menu on it. Loaded by QUiLoader from a plugin
// folder, where Designer's core is absent, it creates the run-time widget instead.

#include <QDesignerFormEditorInterface>
#include <QObject>
#include <QPointer>
#include <QtPlugin>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace fitwell::qt {

class FitwellDesignerWidget : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  explicit FitwellDesignerWidget(QObject* parent = nullptr);

  QString name() const override;
  QString group() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QIcon icon() const override;
  bool isContainer() const override { return false; }
  QWidget* createWidget(QWidget* parent) override;
  bool isInitialized() const override { return !core_.isNull(); }
  void initialize(QDesignerFormEditorInterface* core) override;
  QString domXml() const override;

 private:
  // The form editor the task menu is registered with; another one (a program that makes one
  // after the other) gets it too.
  QPointer<QDesignerFormEditorInterface> core_;
};

class FitwellDesignerCollection : public QObject, public QDesignerCustomWidgetCollectionInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
  Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

 public:
  explicit FitwellDesignerCollection(QObject* parent = nullptr);

  QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return widgets_; }

 private:
  QList<QDesignerCustomWidgetInterface*> widgets_;
};

}  // namespace fitwell::qt
