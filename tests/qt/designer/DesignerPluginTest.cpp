// The Designer plugin as Qt loads it from the build: its collection and widget, the .ui text it
// gives Designer, and its task menu. Then inside Qt Designer's own form editor, offscreen: a .ui
// opened, "Edit Resize Rules..." run with a rule edited in the definition dialog, the form marked
// changed, Undo giving the old rules back, and the saved .ui holding the new ones.
//
// The plugin holds its own copy of the adapter, so the widgets it makes are reached by class name
// and properties here, as Designer reaches them.

#include <fitwell/qt/UiLoader.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDesignerComponents>
#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QDesignerFormWindowManagerInterface>
#include <QDesignerIntegration>
#include <QDesignerPropertyEditorInterface>
#include <QDesignerPropertySheetExtension>
#include <QDesignerTaskMenuExtension>
#include <QExtensionManager>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPluginLoader>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QUiLoader>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <functional>
#include <memory>

namespace {

constexpr char kClass[] = "fitwell::qt::FitwellWidget";

QDesignerCustomWidgetInterface* FitwellOf(QObject* plugin) {
  auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(plugin);
  if (collection == nullptr || collection->customWidgets().size() != 1) return nullptr;
  return collection->customWidgets().front();
}

// Runs step inside the next modal dialog's event loop, once it is shown.
void InNextDialog(std::function<void(QWidget&)> step) {
  QTimer::singleShot(0, [step = std::move(step)] {
    QWidget* dialog = QApplication::activeModalWidget();
    QVERIFY(dialog != nullptr);
    step(*dialog);
  });
}

// A form editor of Designer's own components, the plugin loaded into it as Designer loads it.
std::unique_ptr<QDesignerFormEditorInterface> DesignerWithThePlugin() {
  QCoreApplication::addLibraryPath(FITWELL_PLUGINS);
  QDesignerComponents::initializeResources();
  std::unique_ptr<QDesignerFormEditorInterface> core(
      QDesignerComponents::createFormEditor(nullptr));
  QDesignerComponents::createTaskMenu(core.get(), core.get());
  core->setWidgetBox(QDesignerComponents::createWidgetBox(core.get(), nullptr));
  core->setPropertyEditor(QDesignerComponents::createPropertyEditor(core.get(), nullptr));
  core->setObjectInspector(QDesignerComponents::createObjectInspector(core.get(), nullptr));
  new QDesignerIntegration(core.get(), core.get());
  QDesignerComponents::initializePlugins(core.get());
  return core;
}

// The login example opened in a form window of core, the active one, not yet changed; null when
// the example cannot be read.
QDesignerFormWindowInterface* OpenedLogin(QDesignerFormEditorInterface& core) {
  QFile file(FITWELL_EXAMPLES "/login.ui");
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  QDesignerFormWindowInterface* window = core.formWindowManager()->createFormWindow(nullptr);
  core.formWindowManager()->setActiveFormWindow(window);
  window->setContents(QString::fromUtf8(file.readAll()));
  window->setDirty(false);
  return window;
}

QTreeWidgetItem* LineOf(QTreeWidget& list, const QString& text) {
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    if (list.topLevelItem(i)->text(0) == text) return list.topLevelItem(i);
  }
  return nullptr;
}

// A rule's setting in a settings string, by the rule's control.
QJsonValue RuleSetting(const QString& settings, const QString& control, const QString& setting) {
  const QJsonObject bag = QJsonDocument::fromJson(settings.toUtf8()).object();
  for (auto it = bag.begin(); it != bag.end(); ++it) {
    if (it.key().endsWith("ObjectName") && it.value().toString() == control) {
      return bag.value(it.key().chopped(QString("ObjectName").size()) + setting);
    }
  }
  return QJsonValue::Undefined;
}

QString SettingsIn(const QString& ui) {
  QXmlStreamReader xml(ui);
  bool in_fitwell = false;
  while (xml.readNextStartElement() || !xml.atEnd()) {
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("widget")) {
      in_fitwell = xml.attributes().value("class") == QLatin1String(kClass);
    } else if (in_fitwell && xml.name() == QLatin1String("property") &&
               xml.attributes().value("name") == QLatin1String("settings")) {
      xml.readNextStartElement();
      if (xml.attributes().value("notr") != QLatin1String("true")) return "translatable";
      return xml.readElementText();
    }
  }
  return {};
}

}  // namespace

class DesignerPluginTest : public QObject {
  Q_OBJECT

 private slots:
  void collectionListsTheFitwell() {
    QPluginLoader loader(FITWELL_DESIGNER_PLUGIN);
    QDesignerCustomWidgetInterface* fitwell = FitwellOf(loader.instance());
    QVERIFY2(fitwell != nullptr, qPrintable(loader.errorString()));
    QCOMPARE(fitwell->name(), QString(kClass));
    QCOMPARE(fitwell->group(), QString("Fitwell"));
    QCOMPARE(fitwell->includeFile(), QString("fitwell/qt/FitwellWidget.h"));
    QVERIFY(!fitwell->isContainer());
    QVERIFY(!fitwell->icon().isNull());

    // Not initialized by Designer, as under QUiLoader: the working control, hidden while it runs.
    QWidget form;
    QWidget* made = fitwell->createWidget(&form);
    QCOMPARE(made->metaObject()->className(), kClass);
    QVERIFY(!made->property("settings").toString().isEmpty());
    QVERIFY(made->isHidden());
  }

  // The .ui text a newly placed Fitwell starts from: its name, icon size, an untranslated empty
  // settings string, the widget box's title and the custom widget entry uic needs.
  void domXmlIsWhatDesignerNeeds() {
    QPluginLoader loader(FITWELL_DESIGNER_PLUGIN);
    QDesignerCustomWidgetInterface* fitwell = FitwellOf(loader.instance());
    QVERIFY(fitwell != nullptr);
    QXmlStreamReader xml(fitwell->domXml());
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QString("ui"));
    QCOMPARE(xml.attributes().value("displayname"), QString("Fitwell"));
    QMap<QString, QString> seen;
    QString path;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement()) {
        path += "/" + xml.name().toString();
        for (const auto& attribute : xml.attributes()) {
          seen[path + "@" + attribute.name().toString()] = attribute.value().toString();
        }
      } else if (xml.isEndElement()) {
        path.truncate(path.lastIndexOf('/'));
      } else if (xml.isCharacters() && !xml.isWhitespace()) {
        seen[path] = xml.text().toString();
      }
    }
    QVERIFY(!xml.hasError());
    QCOMPARE(seen["/widget@class"], QString(kClass));
    QCOMPARE(seen["/widget@name"], QString("Fitwell1"));
    QCOMPARE(seen["/widget/property/rect/width"], QString("32"));
    QCOMPARE(seen["/widget/property/rect/height"], QString("32"));
    QCOMPARE(seen["/widget/property/string@notr"], QString("true"));
    QCOMPARE(seen["/customwidgets/customwidget/class"], QString(kClass));
    QCOMPARE(seen["/customwidgets/customwidget/extends"], QString("QWidget"));
    QCOMPARE(seen["/customwidgets/customwidget/header"], QString("fitwell/qt/FitwellWidget.h"));
  }

  // A plain QUiLoader given the plugin folder makes the working control through the plugin (before
  // Designer has initialized it in this process): hidden, loaded from settings, moving the buttons
  // with the form.
  void quiLoaderMakesTheFitwellThroughThePlugin() {
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(FITWELL_PLUGINS "/designer");
    QFile file(FITWELL_EXAMPLES "/login.ui");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::unique_ptr<QWidget> form(loader.load(&file));
    QVERIFY2(form != nullptr, qPrintable(loader.errorString()));
    QWidget* fitwell = form->findChild<QWidget*>("Fitwell1");
    QVERIFY(fitwell != nullptr);
    QCOMPARE(fitwell->metaObject()->className(), kClass);
    QVERIFY(fitwell->property("settings").toString().contains("\"0006ObjectName\":\"cmdOK\""));
    auto* ok = form->findChild<QWidget*>("cmdOK");
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(fitwell->isHidden());
    const QPoint before = ok->pos();
    form->resize(form->width() + 60, form->height() + 30);
    QCoreApplication::processEvents();
    QCOMPARE(ok->pos(), before + QPoint(60, 30));
  }

  // Settings fitwell check refuses, loaded through the plugin or UiLoader: one warning naming the
  // keys.
  void settingsCheckRefusesWarnOnceThroughThePluginAndUiLoader() {
    const QByteArray ui = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmWarned</class>
 <widget class="QWidget" name="frmWarned">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>
  <widget class="fitwell::qt::FitwellWidget" name="Fitwell1">
   <property name="settings">
    <string notr="true">{&quot;Enabled&quot;:true,&quot;EnforceFormSize&quot;:true,&quot;MinFormSizeX&quot;:100,&quot;MinFormSizeX&quot;:200,&quot;MinFormSizeY&quot;:100,&quot;MaxFormSizeX&quot;:0,&quot;MaxFormSizeY&quot;:9000,&quot;ResizeObjectCount&quot;:0}</string>
   </property>
  </widget>
 </widget>
</ui>
)";
    static QStringList warnings;
    QUiLoader plugin;
    plugin.clearPluginPaths();
    plugin.addPluginPath(FITWELL_PLUGINS "/designer");
    fitwell::qt::UiLoader own;
    for (QUiLoader* loader : {&plugin, static_cast<QUiLoader*>(&own)}) {
      warnings.clear();
      const QtMessageHandler previous = qInstallMessageHandler(
          [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg && message.startsWith("fitwell:")) warnings << message;
          });
      QByteArray data = ui;
      QBuffer buffer(&data);
      buffer.open(QIODevice::ReadOnly);
      const std::unique_ptr<QWidget> form(loader->load(&buffer));
      qInstallMessageHandler(previous);
      QVERIFY2(form != nullptr, qPrintable(loader->errorString()));
      QCOMPARE(warnings.size(), 1);
      QVERIFY2(warnings.front().contains("Fitwell1: settings: MinFormSizeX: appears twice"),
               qPrintable(warnings.front()));
      QVERIFY2(warnings.front().contains("MaxFormSizeX: 0 keeps the window from being resized"),
               qPrintable(warnings.front()));
    }
  }

  void rulesEditedInDesignerAreUndoableAndSaved() {
    std::unique_ptr<QDesignerFormEditorInterface> core = DesignerWithThePlugin();
    QDesignerFormWindowInterface* window = OpenedLogin(*core);
    QVERIFY(window != nullptr);

    // Placed by Designer through the plugin: the design-time widget, its icon shown.
    QWidget* fitwell = window->mainContainer()->findChild<QWidget*>("Fitwell1");
    QVERIFY(fitwell != nullptr);
    QCOMPARE(fitwell->metaObject()->className(), kClass);
    QVERIFY(!fitwell->isHidden());
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core->extensionManager(), fitwell);
    QVERIFY(menu != nullptr);
    QStringList texts;
    for (QAction* action : menu->taskActions()) texts << action->text();
    QCOMPARE(texts, QStringList({"Edit Resize Rules...", "About Fitwell..."}));
    QCOMPARE(menu->preferredEditAction()->text(), QString("Edit Resize Rules..."));

    // The property editor offers settings and the four that live inside it, in pixels.
    auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(core->extensionManager(), fitwell);
    QVERIFY(sheet != nullptr);
    for (const char* shown :
         {"settings", "resizeEnabled", "enforceFormSize", "minimumFormSize", "maximumFormSize"}) {
      QVERIFY2(sheet->indexOf(shown) >= 0 && sheet->isVisible(sheet->indexOf(shown)), shown);
    }

    // A widget renamed in Designer since the rules were saved: the page follows the form as it is.
    QWidget* label = window->mainContainer()->findChild<QWidget*>("lblUser");
    QVERIFY(label != nullptr);
    window->cursor()->setWidgetProperty(label, "objectName", QString("lblLogin"));
    QCOMPARE(label->objectName(), QString("lblLogin"));
    window->setDirty(false);

    const QString before = fitwell->property("settings").toString();
    QVERIFY(before.contains("\"0006ObjectName\":\"cmdOK\""));
    // The page over the form's widgets: cmdOK's line opens the definition dialog, which makes
    // its top follow two thirds of the form's change; OK writes the rules back.
    bool edited = false;
    InNextDialog([&](QWidget& editor) {
      auto* list = editor.findChild<QTreeWidget*>();
      QVERIFY(list != nullptr);
      QVERIFY(LineOf(*list, "txtUser") != nullptr);
      QVERIFY(LineOf(*list, "lblLogin") != nullptr);
      QVERIFY(LineOf(*list, "lblUser") == nullptr);
      QTreeWidgetItem* line = LineOf(*list, "cmdOK");
      QVERIFY(line != nullptr);
      InNextDialog([](QWidget& dialog) {
        QTest::keyClick(dialog.findChild<QComboBox*>("cmbTopPosition"), Qt::Key_End);
        QTest::keyClick(dialog.findChild<QComboBox*>("cmbTopPercentageAmount"), Qt::Key_Down);
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
      });
      const QPoint at = list->visualItemRect(line).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      QCOMPARE(LineOf(*list, "cmdOK")->text(1), QString("Relative to 66.66 of Form"));
      QTest::mouseClick(editor.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
      edited = true;
    });
    menu->preferredEditAction()->trigger();
    QVERIFY(edited);

    const QString after = fitwell->property("settings").toString();
    QVERIFY(after != before);
    QCOMPARE(RuleSetting(after, "cmdOK", "TopPositionAction"), QJsonValue(2));
    QCOMPARE(RuleSetting(before, "cmdOK", "TopPositionAction"), QJsonValue(1));
    QVERIFY(after.contains("\"lblLogin\"") && !after.contains("\"lblUser\""));
    QVERIFY(window->isDirty());
    QCOMPARE(SettingsIn(window->contents()), after);

    // Designer's preview of the form runs it with the rules as edited: its Fitwell is the working
    // control, hidden, and cmdOK follows the width and two thirds of the height.
    core->formWindowManager()
        ->action(QDesignerFormWindowManagerInterface::DefaultPreviewAction)
        ->trigger();
    QWidget* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->findChild<QWidget*>("Fitwell1") != nullptr &&
          QDesignerFormWindowInterface::findFormWindow(top->findChild<QWidget*>("Fitwell1")) ==
              nullptr) {
        preview = top;
      }
    }
    QVERIFY(preview != nullptr);
    QVERIFY(preview->findChild<QWidget*>("Fitwell1")->isHidden());
    auto* ok = preview->findChild<QWidget*>("cmdOK");
    QVERIFY(ok != nullptr);
    const QPoint at = ok->pos();
    preview->resize(preview->width() + 60, preview->height() + 30);
    QCoreApplication::processEvents();
    QCOMPARE(ok->pos(), at + QPoint(60, 20));
    preview->close();

    window->commandHistory()->undo();
    QCOMPARE(fitwell->property("settings").toString(), before);
    QVERIFY(!window->isDirty());
    window->commandHistory()->redo();
    QCOMPARE(fitwell->property("settings").toString(), after);
  }

  // One rule's action changed in the editor: the .ui's settings differ from the stored ones in
  // that value alone. Every other length keeps its stored twips, also those that are no whole
  // number of pixels (txtUser's width of 3100 twips lies on 207 pixels, 3105 twips).
  void anEditWritesBackOnlyWhatChanged() {
    std::unique_ptr<QDesignerFormEditorInterface> core = DesignerWithThePlugin();
    QDesignerFormWindowInterface* window = OpenedLogin(*core);
    QVERIFY(window != nullptr);
    QWidget* fitwell = window->mainContainer()->findChild<QWidget*>("Fitwell1");
    QVERIFY(fitwell != nullptr);
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core->extensionManager(), fitwell);
    QVERIFY(menu != nullptr);
    const QString before = fitwell->property("settings").toString();
    QCOMPARE(RuleSetting(before, "txtUser", "MinimumWidthTwips"), QJsonValue(3100));
    QCOMPARE(RuleSetting(before, "cmdOK", "TopPositionAction"), QJsonValue(1));

    bool edited = false;
    InNextDialog([&](QWidget& editor) {
      auto* list = editor.findChild<QTreeWidget*>();
      QVERIFY(list != nullptr);
      QTreeWidgetItem* line = LineOf(*list, "cmdOK");
      QVERIFY(line != nullptr);
      InNextDialog([](QWidget& dialog) {
        QTest::keyClick(dialog.findChild<QComboBox*>("cmbTopPosition"), Qt::Key_Home);
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
      });
      const QPoint at = list->visualItemRect(line).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseClick(editor.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
      edited = true;
    });
    menu->preferredEditAction()->trigger();
    QVERIFY(edited);

    const QStringList stored = before.split(',');
    const QStringList saved = SettingsIn(window->contents()).split(',');
    QCOMPARE(saved.size(), stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
      if (stored[i].startsWith("\"0006TopPositionAction\"")) {
        QCOMPARE(saved[i], QString("\"0006TopPositionAction\":0"));
      } else {
        QCOMPARE(saved[i], stored[i]);
      }
    }
  }

  // minimumFormSize set in Designer's property editor: one undo step, written into settings and
  // only there, the other lengths stored back as they were; undone, the very twips come back.
  void formLimitsSetInDesignerLiveInTheSettings() {
    std::unique_ptr<QDesignerFormEditorInterface> core = DesignerWithThePlugin();
    QDesignerFormWindowInterface* window = OpenedLogin(*core);
    QVERIFY(window != nullptr);
    QWidget* fitwell = window->mainContainer()->findChild<QWidget*>("Fitwell1");
    QVERIFY(fitwell != nullptr);
    core->propertyEditor()->setObject(fitwell);

    const QString before = fitwell->property("settings").toString();
    const QJsonObject stored = QJsonDocument::fromJson(before.toUtf8()).object();
    // 4800 x 2800 twips, 15 a pixel.
    QCOMPARE(stored["MinFormSizeY"].toInt(), 2800);
    QCOMPARE(fitwell->property("minimumFormSize").toSize(), QSize(320, 187));
    QVERIFY(fitwell->property("enforceFormSize").toBool());
    const int steps = window->commandHistory()->count();
    window->cursor()->setWidgetProperty(fitwell, "minimumFormSize", QSize(250, 150));
    QCOMPARE(window->commandHistory()->count(), steps + 1);
    const QString after = fitwell->property("settings").toString();
    const QJsonObject changed = QJsonDocument::fromJson(after.toUtf8()).object();
    QCOMPARE(changed["MinFormSizeX"].toInt(), 3750);
    QCOMPARE(changed["MinFormSizeY"].toInt(), 2250);
    QCOMPARE(changed["MaxFormSizeX"], stored["MaxFormSizeX"]);
    QVERIFY(window->isDirty());
    const QString ui = window->contents();
    QCOMPARE(SettingsIn(ui), after);
    for (const char* kept_out :
         {"minimumFormSize", "maximumFormSize", "enforceFormSize", "resizeEnabled"}) {
      QVERIFY2(!ui.contains(kept_out), kept_out);
    }
    window->commandHistory()->undo();
    QCOMPARE(fitwell->property("settings").toString(), before);

    // The rules editor's "Form size" group: the limits in pixels; a width typed is stored as
    // pixels, the height left as it showed keeps its 2800 twips; OK is one undo step.
    QDesignerComponents::createTaskMenu(core.get(), core.get());
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core->extensionManager(), fitwell);
    QVERIFY(menu != nullptr);
    // OK without a change makes no undo step and leaves the settings as they were.
    const QString unedited = fitwell->property("settings").toString();
    InNextDialog([&](QWidget& editor) {
      QTest::mouseClick(editor.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    const int before_ok = window->commandHistory()->index();
    menu->preferredEditAction()->trigger();
    QCOMPARE(window->commandHistory()->index(), before_ok);
    QCOMPARE(fitwell->property("settings").toString(), unedited);

    bool edited = false;
    InNextDialog([&](QWidget& editor) {
      auto* width = editor.findChild<QSpinBox*>("spnMinWidth");
      auto* height = editor.findChild<QSpinBox*>("spnMinHeight");
      QVERIFY(width != nullptr && height != nullptr);
      QCOMPARE(width->value(), 320);
      QCOMPARE(height->value(), 187);
      QCOMPARE(editor.findChild<QSpinBox*>("spnMaxWidth")->value(), 1024);
      QVERIFY(editor.findChild<QCheckBox*>("chkEnforceFormSize")->isChecked());
      QVERIFY(editor.findChild<QLabel*>("lblNewlyPlaced")->isHidden());
      width->setValue(260);
      QTest::mouseClick(editor.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
      edited = true;
    });
    const int before_editor = window->commandHistory()->index();
    menu->preferredEditAction()->trigger();
    QVERIFY(edited);
    QCOMPARE(window->commandHistory()->index(), before_editor + 1);
    const QJsonObject edited_settings =
        QJsonDocument::fromJson(fitwell->property("settings").toString().toUtf8()).object();
    QCOMPARE(edited_settings["MinFormSizeX"].toInt(), 3900);
    QCOMPARE(edited_settings["MinFormSizeY"].toInt(), 2800);
    QCOMPARE(fitwell->property("minimumFormSize").toSize(), QSize(260, 187));
    window->commandHistory()->undo();
    QCOMPARE(fitwell->property("settings").toString(), before);
  }
};

QTEST_MAIN(DesignerPluginTest)
#include "DesignerPluginTest.moc"
