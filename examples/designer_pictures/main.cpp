// Takes the pictures of docs/qt-designer.md inside Qt Designer's own form editor, offscreen, with
// the Fitwell plugin loaded from the build as Designer loads it:
//   designer-rules-editor.png     the rules editor over examples/login.ui, with the Form size group
//   designer-pane.png             the live preview of a form of 25 widgets with suggested rules, in
//                                 a window of its own
//   designer-property-editor.png  Designer's property editor, minimumFormSize being set
//   designer-suggest-before.png   a bare form with a newly placed Fitwell, run larger: nothing
//   moves designer-suggest-after.png    the same after one click of "Suggest...": the widgets
//   follow
// Usage: fitwell_designer_pictures OUT_FOLDER (run with QT_QPA_PLATFORM=offscreen).

#include <fitwell/qt/UiLoader.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDesignerComponents>
#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QDesignerFormWindowManagerInterface>
#include <QDesignerIntegration>
#include <QDesignerPropertyEditorInterface>
#include <QDesignerTaskMenuExtension>
#include <QExtensionManager>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

QString out_folder;

// A picture that cannot be taken ends the program: Qt's event loops, which the steps run in, pass
// no exception on.
[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "fitwell_designer_pictures: %s\n", why.c_str());
  std::exit(1);
}

void Save(QWidget& widget, const QString& name) {
  QApplication::processEvents();
  const QString path = out_folder + "/" + name;
  if (!widget.grab().save(path)) Fail("cannot write " + path.toStdString());
  std::printf("%s\n", qPrintable(path));
}

// Runs step inside the next modal dialog's event loop, once it is shown.
void InNextDialog(std::function<void(QWidget&)> step) {
  QTimer::singleShot(0, [step = std::move(step)] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) Fail("no dialog opened");
    step(*dialog);
  });
}

template <typename T>
T& Child(QObject& parent, const char* name) {
  T* found = parent.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) Fail(std::string("no widget ") + name);
  return *found;
}

// A form editor of Designer's own components, the plugin loaded into it as Designer loads it.
std::unique_ptr<QDesignerFormEditorInterface> Designer() {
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

// A form window of core holding ui, the active one.
QDesignerFormWindowInterface* Open(QDesignerFormEditorInterface& core, const QString& ui) {
  QDesignerFormWindowInterface* window = core.formWindowManager()->createFormWindow(nullptr);
  core.formWindowManager()->setActiveFormWindow(window);
  window->setContents(ui);
  window->setDirty(false);
  return window;
}

QString ExampleUi(const char* name) {
  QFile file(QString(FITWELL_EXAMPLES) + "/" + name);
  if (!file.open(QIODevice::ReadOnly)) Fail(std::string("cannot read ") + name);
  return QString::fromUtf8(file.readAll());
}

QWidget& FitwellIn(QDesignerFormWindowInterface& window) {
  return Child<QWidget>(*window.mainContainer(), "Fitwell1");
}

// Opens the rules editor of the form's Fitwell, as its task menu's "Edit Resize Rules..." does,
// and runs step inside it.
void InRulesEditor(QDesignerFormEditorInterface& core, QDesignerFormWindowInterface& window,
                   std::function<void(QWidget&)> step) {
  auto* menu =
      qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), &FitwellIn(window));
  if (menu == nullptr) Fail("no task menu on the Fitwell");
  InNextDialog(std::move(step));
  menu->preferredEditAction()->trigger();
}

void SelectLine(QWidget& editor, const QString& text) {
  auto& list = Child<QTreeWidget>(editor, "lstControls");
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    if (list.topLevelItem(i)->text(0) == text) list.setCurrentItem(list.topLevelItem(i));
  }
}

struct Placed {
  const char* type;
  const char* name;
  int x, y, width, height;
  const char* text = "";
  std::vector<Placed> children = {};
};

QString WidgetXml(const Placed& widget) {
  QString xml = QString(
                    "<widget class=\"%1\" name=\"%2\"><property name=\"geometry\"><rect>"
                    "<x>%3</x><y>%4</y><width>%5</width><height>%6</height></rect></property>")
                    .arg(widget.type, widget.name)
                    .arg(widget.x)
                    .arg(widget.y)
                    .arg(widget.width)
                    .arg(widget.height);
  if (*widget.text != 0) {
    const char* property = QString(widget.type) == "QGroupBox" ? "title" : "text";
    xml +=
        QString("<property name=\"%1\"><string>%2</string></property>").arg(property, widget.text);
  }
  for (const Placed& child : widget.children) xml += WidgetXml(child);
  return xml + "</widget>";
}

// A form of widgets with a Fitwell; settings empty: newly placed.
QString FormUi(const char* name, int width, int height, const std::vector<Placed>& widgets,
               const QString& settings = {}) {
  QString xml = QString(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\">"
                    "<class>%1</class><widget class=\"QWidget\" name=\"%1\">"
                    "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>%2</width>"
                    "<height>%3</height></rect></property>")
                    .arg(name)
                    .arg(width)
                    .arg(height);
  xml +=
      "<widget class=\"fitwell::qt::FitwellWidget\" name=\"Fitwell1\"><property "
      "name=\"geometry\"><rect><x>0</x><y>0</y><width>32</width><height>32</height></rect>"
      "</property>";
  if (!settings.isEmpty()) {
    xml += "<property name=\"settings\"><string notr=\"true\">" + settings.toHtmlEscaped() +
           "</string></property>";
  }
  xml += "</widget>";
  for (const Placed& widget : widgets) xml += WidgetXml(widget);
  return xml +
         "</widget><customwidgets><customwidget><class>fitwell::qt::FitwellWidget</class>"
         "<extends>QWidget</extends><header>fitwell/qt/FitwellWidget.h</header></customwidget>"
         "</customwidgets></ui>";
}

// A customer form of 25 widgets: a frame of fields, a list of orders, a frame of notes and the
// buttons under them.
QString CustomerUi() {
  const std::vector<Placed> widgets = {
      {"QGroupBox",
       "fraCustomer",
       10,
       40,
       360,
       250,
       "Customer",
       {{"QLabel", "lblName", 10, 25, 90, 20, "Name"},
        {"QLineEdit", "txtName", 110, 25, 240, 22},
        {"QLabel", "lblStreet", 10, 55, 90, 20, "Street"},
        {"QLineEdit", "txtStreet", 110, 55, 240, 22},
        {"QLabel", "lblCity", 10, 85, 90, 20, "City"},
        {"QLineEdit", "txtCity", 110, 85, 240, 22},
        {"QLabel", "lblCountry", 10, 115, 90, 20, "Country"},
        {"QComboBox", "cmbCountry", 110, 115, 240, 22},
        {"QLabel", "lblEmail", 10, 145, 90, 20, "E-mail"},
        {"QLineEdit", "txtEmailAddressForInvoices", 110, 145, 240, 22},
        {"QCheckBox", "chkActive", 110, 180, 240, 22, "Active customer"}}},
      {"QLabel", "lblOrders", 380, 40, 200, 20, "Orders"},
      {"QListWidget", "lstOrders", 380, 62, 250, 228},
      {"QGroupBox",
       "fraNotes",
       10,
       300,
       620,
       110,
       "Notes",
       {{"QPlainTextEdit", "txtNotes", 10, 25, 600, 75}}},
      {"QLabel", "lblStatus", 10, 420, 300, 22, "Ready"},
      {"QPushButton", "cmdNew", 250, 450, 70, 28, "New"},
      {"QPushButton", "cmdSave", 330, 450, 70, 28, "Save"},
      {"QPushButton", "cmdDelete", 410, 450, 70, 28, "Delete"},
      {"QPushButton", "cmdPrint", 490, 450, 70, 28, "Print"},
      {"QPushButton", "cmdClose", 570, 450, 60, 28, "Close"},
      {"QLabel", "lblCustomerNumberTitle", 10, 10, 150, 22, "Customer number"},
  };
  return FormUi("frmCustomer", 640, 490, widgets);
}

// A bare form: a name, a list and its details, the buttons in the corner.
QString BareUi() {
  const std::vector<Placed> widgets = {
      {"QLabel", "lblSearch", 10, 12, 60, 20, "Search"},
      {"QLineEdit", "txtSearch", 75, 10, 215, 24},
      {"QListWidget", "lstItems", 10, 45, 280, 190},
      {"QGroupBox",
       "fraDetails",
       300,
       45,
       230,
       190,
       "Details",
       {{"QPlainTextEdit", "txtDetails", 10, 25, 210, 155}}},
      {"QPushButton", "cmdOK", 370, 250, 75, 28, "OK"},
      {"QPushButton", "cmdCancel", 455, 250, 75, 28, "Cancel"},
  };
  return FormUi("frmItems", 540, 290, widgets);
}

// ui as a program shows it, at size: loaded, shown, then made larger, as a user drags its border.
void RunLarger(const QString& ui, QSize size, const QString& name) {
  QByteArray bytes = ui.toUtf8();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  fitwell::qt::UiLoader loader;
  std::unique_ptr<QWidget> form(loader.load(&buffer));
  if (form == nullptr) Fail("cannot load the form");
  form->show();
  QApplication::processEvents();
  form->resize(size);
  QApplication::processEvents();
  Save(*form, name);
}

void RulesEditorPicture(QDesignerFormEditorInterface& core) {
  QDesignerFormWindowInterface* window = Open(core, ExampleUi("login.ui"));
  InRulesEditor(core, *window, [](QWidget& editor) {
    editor.resize(1000, 760);
    SelectLine(editor, "txtUser");
    Save(editor, "designer-rules-editor.png");
    Child<QPushButton>(editor, "cmdCancel").click();
  });
}

void PanePicture(QDesignerFormEditorInterface& core) {
  QDesignerFormWindowInterface* window = Open(core, CustomerUi());
  InRulesEditor(core, *window, [](QWidget& editor) {
    // Suggested rules, so that the sizes differ.
    Child<QPushButton>(editor, "cmdSuggest").click();
    SelectLine(editor, "txtEmailAddressForInvoices");
    // The plugin has its own copy of the library: the pane is reached as a widget, as a user
    // reaches it, by a double-click.
    auto& pane = Child<QWidget>(editor, "fitwellPreview");
    const QPointF at(20, 20);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, pane.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pane, &click);
    QWidget* enlarged = pane.findChild<QWidget*>("fitwellPreviewWindow");
    if (enlarged == nullptr) Fail("the preview did not open in a window");
    enlarged->resize(640, 1040);
    Save(*enlarged, "designer-pane.png");
    enlarged->close();
    Child<QPushButton>(editor, "cmdCancel").click();
  });
}

void PropertyEditorPicture(QDesignerFormEditorInterface& core) {
  QDesignerFormWindowInterface* window = Open(core, ExampleUi("login.ui"));
  QWidget& fitwell = FitwellIn(*window);
  window->clearSelection(false);
  window->selectWidget(&fitwell, true);
  QDesignerPropertyEditorInterface* editor = core.propertyEditor();
  editor->setObject(&fitwell);
  window->cursor()->setProperty("minimumFormSize", QSize(300, 150));
  editor->resize(480, 560);
  editor->show();
  QApplication::processEvents();
  // The Fitwell's own properties come last: the row being set is brought into view and selected.
  for (QTreeView* tree : editor->findChildren<QTreeView*>()) {
    const QModelIndexList rows =
        tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, "minimumFormSize", 1,
                             Qt::MatchExactly | Qt::MatchRecursive);
    if (rows.isEmpty()) continue;
    tree->setColumnWidth(0, 200);
    tree->expand(rows.front());
    tree->scrollTo(rows.front(), QAbstractItemView::PositionAtCenter);
    tree->setCurrentIndex(rows.front());
  }
  Save(*editor, "designer-property-editor.png");
  editor->hide();
}

void SuggestPictures(QDesignerFormEditorInterface& core) {
  QDesignerFormWindowInterface* window = Open(core, BareUi());
  const QSize larger(760, 420);
  RunLarger(window->contents(), larger, "designer-suggest-before.png");
  InRulesEditor(core, *window, [](QWidget& editor) {
    Child<QPushButton>(editor, "cmdSuggest").click();
    Child<QPushButton>(editor, "cmdOK").click();
  });
  RunLarger(window->contents(), larger, "designer-suggest-after.png");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: fitwell_designer_pictures OUT_FOLDER\n");
    return 2;
  }
  out_folder = QString::fromLocal8Bit(argv[1]);
  std::unique_ptr<QDesignerFormEditorInterface> core = Designer();
  RulesEditorPicture(*core);
  PanePicture(*core);
  PropertyEditorPicture(*core);
  SuggestPictures(*core);
  return 0;
}
