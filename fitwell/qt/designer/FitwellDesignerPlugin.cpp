/*
 * Puts the control into Qt Designer's widget box and chooses which kind of widget each placement
 * gets. The collection holds one entry; initialize gives that entry Designer's core and registers
 * the task menu, and createWidget looks at the core and the parent to tell a form being designed
 * from a running one. A design-time widget reports changed settings to ShowSettingsChanged, which
 * passes them on to the property sheet and the property editor. Without initialize, createWidget
 * makes working controls.
 */
#include <fitwell/qt/designer/FitwellDesignerPlugin.h>

#include <fitwell/qt/FitwellWidget.h>
#include <fitwell/qt/designer/FitwellTaskMenu.h>

#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowInterface>
#include <QDesignerPropertyEditorInterface>
#include <QDesignerPropertySheetExtension>
#include <QExtensionManager>
#include <QIcon>
#include <QPixmap>
#include <QPointer>

namespace fitwell::qt {

namespace {

// The four properties live in the settings text: when it changes, the property editor shows them
// anew, and settings is what the .ui saves.
void ShowSettingsChanged(FitwellWidget& widget) {
  // There is nobody to tell once the widget lies on no form window.
  QDesignerFormWindowInterface* window = QDesignerFormWindowInterface::findFormWindow(&widget);
  if (window == nullptr || window->core() == nullptr) return;
  QDesignerFormEditorInterface& core = *window->core();
  auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(core.extensionManager(), &widget);
  if (sheet != nullptr && sheet->indexOf(QStringLiteral("settings")) >= 0) {
    // Designer saves the properties its sheet marks as changed, so without this mark the new
    // settings could be left out of the .ui.
    sheet->setChanged(sheet->indexOf(QStringLiteral("settings")), true);
  }
  QDesignerPropertyEditorInterface* editor = core.propertyEditor();
  // The editor shows one object at a time; writing while another is selected would aim these
  // values at that one.
  if (editor == nullptr || editor->object() != &widget) return;
  for (const char* name :
       {"resizeEnabled", "enforceFormSize", "minimumFormSize", "maximumFormSize"}) {
    // False passes the value on without marking it as changed: the settings text alone carries the
    // change.
    editor->setPropertyValue(QString::fromLatin1(name), widget.property(name), false);
  }
}

}  // namespace

FitwellDesignerWidget::FitwellDesignerWidget(QObject* parent) : QObject(parent) {}

QString FitwellDesignerWidget::name() const {
  return QStringLiteral("fitwell::qt::FitwellWidget");
}

QString FitwellDesignerWidget::group() const {
  return QStringLiteral("Fitwell");
}

QString FitwellDesignerWidget::toolTip() const {
  return tr("Fitwell: keeps the form's widgets in place as the form changes size");
}

QString FitwellDesignerWidget::whatsThis() const {
  return tr(
      "Place one on a form and edit its resize rules with \"Edit Resize Rules...\"; they "
      "are stored in the form and apply when the form runs.");
}

QString FitwellDesignerWidget::includeFile() const {
  return QStringLiteral("fitwell/qt/FitwellWidget.h");
}

QIcon FitwellDesignerWidget::icon() const {
  // The icon is a picture of a parentless design-time widget that lives just for this call.
  FitwellWidget face(nullptr, FitwellWidget::DesignTime{});
  return QIcon(face.grab());
}

QWidget* FitwellDesignerWidget::createWidget(QWidget* parent) {
  // On a form being designed, the design-time widget. Elsewhere, the working control: in
  // Designer's preview of a form, and under QUiLoader, which does not initialize its plugins.
  if (!core_.isNull() && parent != nullptr &&
      QDesignerFormWindowInterface::findFormWindow(parent) != nullptr) {
    auto* widget = new FitwellWidget(parent, FitwellWidget::DesignTime{});
    const QPointer<FitwellWidget> held(widget);
    // The form is looked up at each call, so a widget moved to another form finds the new one.
    widget->setDesignForm([held]() -> QWidget* {
      QDesignerFormWindowInterface* window =
          held ? QDesignerFormWindowInterface::findFormWindow(held) : nullptr;
      return window != nullptr ? window->mainContainer() : nullptr;
    });
    // The widget is also the connection's context, so the captured pointer is not used after the
    // widget is gone.
    QObject::connect(widget, &FitwellWidget::settingsChanged, widget,
                     [widget] { ShowSettingsChanged(*widget); });
    return widget;
  }
  return new FitwellWidget(parent);
}

void FitwellDesignerWidget::initialize(QDesignerFormEditorInterface* core) {
  // A repeated call with the same core would register a second factory.
  if (core == nullptr || core == core_) return;
  core_ = core;
  QExtensionManager* manager = core->extensionManager();
  manager->registerExtensions(new FitwellTaskMenuFactory(manager),
                              Q_TYPEID(QDesignerTaskMenuExtension));
}

// One arg call fills both places of %1, so width and height stay equal.
QString FitwellDesignerWidget::domXml() const {
  // The settings string is never offered for translation. displayname is the widget box's title.
  return QStringLiteral(R"(<ui language="c++" displayname="Fitwell">
 <widget class="fitwell::qt::FitwellWidget" name="Fitwell1">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>%1</width><height>%1</height></rect>
  </property>
  <property name="settings">
   <string notr="true"></string>
  </property>
 </widget>
 <customwidgets>
  <customwidget>
   <class>fitwell::qt::FitwellWidget</class>
   <extends>QWidget</extends>
   <header>fitwell/qt/FitwellWidget.h</header>
  </customwidget>
 </customwidgets>
</ui>
)")
      .arg(FitwellWidget::kIconPixels);
}

FitwellDesignerCollection::FitwellDesignerCollection(QObject* parent) : QObject(parent) {
  widgets_.append(new FitwellDesignerWidget(this));
}

}  // namespace fitwell::qt
