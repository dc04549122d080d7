/*
 * Puts two actions on a Fitwell's menu in Designer and carries edited rules back to the form. The
 * factory answers Designer's request with a menu object, whose edit action runs a modal
 * RulesEditor over the form's main container. The editor hands back settings text, which EditRules
 * passes to the form window's cursor as the value DesignerValue makes of it. The widget and the
 * window are held by guarded pointers, because either can go while the editor runs.
 */
#include <fitwell/qt/designer/FitwellTaskMenu.h>

#include <fitwell/qt/designer/RulesEditor.h>

#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QDesignerFormWindowManagerInterface>
#include <QDesignerPropertySheetExtension>
#include <QExtensionManager>
#include <QXmlStreamWriter>

#include <memory>

namespace fitwell::qt {

namespace {

// The settings as Designer holds a string that is never translated. Its value type for that is
// not public, so Designer reads it from a form of one Fitwell with <string notr="true">.
QVariant DesignerValue(QDesignerFormEditorInterface& core, const QString& settings) {
  QString ui;
  QXmlStreamWriter xml(&ui);
  xml.writeStartElement(QStringLiteral("ui"));
  xml.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
  xml.writeStartElement(QStringLiteral("widget"));
  xml.writeAttribute(QStringLiteral("class"), QStringLiteral("QWidget"));
  xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Form"));
  xml.writeStartElement(QStringLiteral("widget"));
  xml.writeAttribute(QStringLiteral("class"), QStringLiteral("fitwell::qt::FitwellWidget"));
  xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Fitwell1"));
  xml.writeStartElement(QStringLiteral("property"));
  xml.writeAttribute(QStringLiteral("name"), QStringLiteral("settings"));
  xml.writeStartElement(QStringLiteral("string"));
  xml.writeAttribute(QStringLiteral("notr"), QStringLiteral("true"));
  // Escapes markup in the text, so settings holding "<" or "&" still reach the form unchanged.
  xml.writeCharacters(settings);
  // Closes the five elements still open, from string out to ui.
  xml.writeEndDocument();

  const std::unique_ptr<QDesignerFormWindowInterface> scratch(
      core.formWindowManager()->createFormWindow(nullptr));
  scratch->setContents(ui);
  QObject* fitwell = scratch->mainContainer() != nullptr
                         ? scratch->mainContainer()->findChild<FitwellWidget*>()
                         : nullptr;
  auto* sheet = fitwell != nullptr ? qt_extension<QDesignerPropertySheetExtension*>(
                                         core.extensionManager(), fitwell)
                                   : nullptr;
  // Without a sheet for the loaded widget the plain text is returned, which still carries the
  // rules but not the untranslated mark.
  if (sheet == nullptr) return settings;
  return sheet->property(sheet->indexOf(QStringLiteral("settings")));
}

}  // namespace

FitwellTaskMenu::FitwellTaskMenu(FitwellWidget* widget, QObject* parent)
    : QObject(parent),
      widget_(widget),
      edit_(new QAction(tr("Edit Resize Rules..."), this)),
      about_(new QAction(tr("About Fitwell..."), this)) {
  connect(edit_, &QAction::triggered, this, &FitwellTaskMenu::EditRules);
  // The guarded pointer turns null when the widget is gone, and ShowAboutFitwell takes a null
  // parent.
  connect(about_, &QAction::triggered, this, [this] { ShowAboutFitwell(widget_); });
}

void FitwellTaskMenu::EditRules() {
  if (!widget_) return;
  QDesignerFormWindowInterface* window = QDesignerFormWindowInterface::findFormWindow(widget_);
  if (window == nullptr || window->mainContainer() == nullptr) return;
  const QPointer<QDesignerFormWindowInterface> held(window);
  RulesEditor editor(
      *widget_, *window->mainContainer(),
      [this, held](const QString& settings) {
        // Unchanged text makes no command, so pressing OK without an edit adds nothing to the undo
        // stack.
        if (!held || !widget_ || settings == widget_->settings()) return;
        // One undoable command, as an edit in the property editor makes.
        held->cursor()->setWidgetProperty(widget_, QStringLiteral("settings"),
                                          DesignerValue(*held->core(), settings));
      },
      window);
  editor.exec();
}

FitwellTaskMenuFactory::FitwellTaskMenuFactory(QExtensionManager* parent)
    : QExtensionFactory(parent) {}

QObject* FitwellTaskMenuFactory::createExtension(QObject* object, const QString& iid,
                                                 QObject* parent) const {
  if (iid != Q_TYPEID(QDesignerTaskMenuExtension)) return nullptr;
  auto* widget = qobject_cast<FitwellWidget*>(object);
  // A Fitwell that is not at design time gets no menu, since its settings are not being edited on
  // a form.
  if (widget == nullptr || !widget->isDesignTime()) return nullptr;
  return new FitwellTaskMenu(widget, parent);
}

}  // namespace fitwell::qt
