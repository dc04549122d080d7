// Qt Designer forms: each example .ui, loaded by QUiLoader and compiled by uic, lays out as
// `fitwell preview` lays out its JSON twin; `fitwell-qt run --print` prints what the preview
// prints; `fitwell-qt export` writes the twin; `fitwell-qt design` Apply changes only the settings
// string, and damaged .ui files are refused and left as they were.
//
// The twins are in twips and the .ui files in pixels at 15 twips a pixel, so the twin is compared
// with its lengths moved to the nearest pixel (its rules keep their twips: their minimums follow
// the widgets). The sizes are whole pixels, changes of multiples of three pixels within the form's
// limits, so that no fraction of a change rounds on one platform only.

#include <cli/Preview.h>
#include <cli/files/AtomicFile.h>
#include <cli/files/RegularFile.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/qt/DesignCommand.h>
#include <cli/qt/FormPicture.h>
#include <cli/qt/UiForm.h>
#include <cli/qt/UiWindow.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/qt/UiLoader.h>
#include <fitwell/qt/host/QtWindowSystem.h>

#include "ui_address-editor.h"
#include "ui_list-details.h"
#include "ui_login.h"
#include "ui_main-window.h"

#include <QBuffer>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fitwell::cli::qt {

namespace {

const std::filesystem::path kExamples = FITWELL_EXAMPLES;
const std::filesystem::path kGolden = FITWELL_QT_GOLDEN;
// Each name stands for both a .ui and a .json file in the examples. A form added here also needs
// its own branch in CompiledByUic, whose last return takes any name it does not test for.
const char* const kForms[] = {"login", "list-details", "address-editor"};

// The expected form file: the JSON twin read from disk, with the form's size and the members'
// lengths moved to whole pixels. Other settings pass through untouched.
FormFile Twin(const std::string& name) {
  FormFile file = ReadScenarioFile(kExamples / (name + ".json")).form_file;
  // Converts to pixels and back: 1004 twips become 67 pixels, which are 1005 twips. After this a
  // widget's pixel geometry times 15 can equal the twin's length exactly.
  const auto snap = [](float twips) {
    return static_cast<float>(TwipsToPixels(RoundToInt32(twips), kUiTwipsPerPixel) * 15);
  };
  file.form.width = snap(file.form.width);
  file.form.height = snap(file.form.height);
  for (MemberSpec& member : file.members) {
    for (auto* length : {&member.left, &member.top, &member.width, &member.height}) {
      // The lengths are optional, and one the twin leaves out stays out.
      if (*length) *length = snap(**length);
    }
  }
  return file;
}

// The sizes are offsets from the design size, not from the previous step. The width goes up by
// 900, up by 900 again, then down by 1350 twips, so both growing and shrinking are tried.
std::vector<FormSize> SizesFor(const FormFile& file) {
  std::vector<FormSize> sizes;
  for (const auto& [across, down] : {std::pair{900, 450}, {1800, 1350}, {450, 90}}) {
    sizes.push_back({file.form.width + across, file.form.height + down});
  }
  return sizes;
}

// Returns null when the file does not open or the loader makes no widget, so callers check before
// use. The caller owns the form, which outlives the local loader.
std::unique_ptr<QWidget> LoadWithQUiLoader(const std::string& name) {
  QFile file(QString::fromStdString((kExamples / (name + ".ui")).string()));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  fitwell::qt::UiLoader loader;
  return std::unique_ptr<QWidget>(loader.load(&file));
}

// Top must be the class that the generated setupUi takes, such as QMainWindow for a main window.
// The Form object holds only pointers, so it may go out of scope: the widgets are children of the
// returned one.
template <class Form, class Top = QWidget>
std::unique_ptr<QWidget> Compiled() {
  auto widget = std::make_unique<Top>();
  Form form;
  form.setupUi(widget.get());
  return widget;
}

std::unique_ptr<QWidget> CompiledByUic(const std::string& name) {
  if (name == "login") return Compiled<Ui::frmLogin>();
  if (name == "list-details") return Compiled<Ui::frmBrowser>();
  return Compiled<Ui::frmAddress>();
}

// Delivers posted events, then whatever else is pending, so that resize handling has run before a
// geometry is read.
void Settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// Every placed widget's geometry in twips against the preview's rows, after each step. The form
// file holds the outer size: the client size and frame, which a twin takes as none.
void CompareWithPreview(QWidget& form, const FormFile& file, QSize frame = QSize(0, 0)) {
  const std::vector<FormSize> sizes = SizesFor(file);
  const std::vector<PreviewFrame> frames = RunPreview(file, sizes);
  QCOMPARE(frames.size(), sizes.size() + 1);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  Settle();
  for (std::size_t step = 0; step < frames.size(); ++step) {
    if (step > 0) {
      form.resize(TwipsToPixels(RoundToInt32(sizes[step - 1].width), 15) - frame.width(),
                  TwipsToPixels(RoundToInt32(sizes[step - 1].height), 15) - frame.height());
      Settle();
    }
    QCOMPARE((form.width() + frame.width()) * 15.0f, frames[step].form_width);
    for (const PreviewRow& row : frames[step].rows) {
      auto* widget = form.findChild<QWidget*>(QString::fromStdString(row.name));
      QVERIFY2(widget != nullptr, row.name.c_str());
      const QRect place = widget->geometry();
      const float lengths[] = {place.x() * 15.0f, place.y() * 15.0f, place.width() * 15.0f,
                               place.height() * 15.0f};
      for (std::size_t axis = 0; axis < 4; ++axis) {
        QVERIFY2(row.geometry[axis] == lengths[axis],
                 qPrintable(QString("step %1, %2 %3: preview %4, widget %5")
                                .arg(step)
                                .arg(QString::fromStdString(row.name), kAxisNames[axis])
                                .arg(row.geometry[axis].value_or(-1))
                                .arg(lengths[axis])));
      }
    }
  }
}

// The frame Qt gives a top-level window before it is shown, as the export adds it.
QSize WindowFrame() {
  QWidget window;
  window.winId();
  return fitwell::qt::FrameExtra(window);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Every axis of every rule follows half of each change of the form's size.
void HalfOfEachChange(std::string& text) {
  ReplaceAll(text, "Action&quot;:0", "Action&quot;:2");
  ReplaceAll(text, "Action&quot;:1", "Action&quot;:2");
  ReplaceAll(text, "PercentageAmount&quot;:1.0", "PercentageAmount&quot;:0.5");
}

// The login form as a dialog of 900 by 700 pixels, held to at most 9000 by 6000 twips.
void BeyondItsLimits(std::string& text) {
  ReplaceAll(text, "class=\"QWidget\" name=\"frmLogin\"", "class=\"QDialog\" name=\"frmLogin\"");
  text.replace(text.find("<width>320</width>"), 18, "<width>900</width>");
  text.replace(text.find("<height>187</height>"), 20, "<height>700</height>");
  ReplaceAll(text, "MaxFormSizeX&quot;:15360", "MaxFormSizeX&quot;:9000");
  ReplaceAll(text, "MaxFormSizeY&quot;:11520", "MaxFormSizeY&quot;:6000");
  ReplaceAll(text, "UseScreenSizeAsMax&quot;:true", "UseScreenSizeAsMax&quot;:false");
}

void WithoutSettings(std::string& text) {
  const std::size_t begin = text.find("   <property name=\"settings\">");
  text.erase(begin, text.find("</property>\n", begin) + 12 - begin);
}

// An example form with an edit made to its text.
QString Edited(const std::string& name, const std::function<void(std::string&)>& edit) {
  std::string text = ReadRegularFile(kExamples / (name + ".ui"));
  if (edit) edit(text);
  return QString::fromStdString(text);
}

// Returns standard output alone; error output stays out of the comparison. When the program does
// not start or finish within a minute, the result is a fixed text and status keeps its former
// value.
QByteArray Run(const QString& program, const QStringList& arguments, int* status = nullptr) {
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return "did not finish";
  if (status != nullptr) *status = process.exitCode();
  return process.readAllStandardOutput();
}

QStringList SizeArguments(const std::vector<FormSize>& sizes) {
  QStringList arguments;
  for (const FormSize& size : sizes) {
    arguments << "--size" << QString("%1x%2").arg(size.width).arg(size.height);
  }
  return arguments;
}

// The text in UTF-16 with a byte order mark, in either byte order.
std::string Utf16(const std::string& utf8, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const QChar c : QString::fromStdString(utf8)) {
    const char high = static_cast<char>(c.unicode() >> 8);
    const char low = static_cast<char>(c.unicode() & 0xFF);
    out += little ? std::string{low, high} : std::string{high, low};
  }
  return out;
}

// The file run as a command would: exit status and standard error.
std::pair<int, QString> Refusal(const QStringList& arguments) {
  QProcess process;
  process.start(FITWELL_QT_COMMAND, arguments);
  if (!process.waitForFinished(60000)) return {-1, "did not finish"};
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// Looks only at top-level lines, by the exact text of the first column, and returns null when none
// matches.
QTreeWidgetItem* LineOf(QTreeWidget& list, const QString& text) {
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    if (list.topLevelItem(i)->text(0) == text) return list.topLevelItem(i);
  }
  return nullptr;
}

}  // namespace

class UiFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every row; when it fails, Qt Test skips the test body, so nothing is written to a
  // directory that was not made.
  void init() { QVERIFY(directory.isValid()); }

  void loadedFormsLayOutAsThePreview_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("uic");
    for (const char* name : kForms) {
      QTest::newRow((std::string(name) + " QUiLoader").c_str()) << QString(name) << false;
      QTest::newRow((std::string(name) + " uic").c_str()) << QString(name) << true;
    }
  }
  void loadedFormsLayOutAsThePreview() {
    QFETCH(QString, name);
    QFETCH(bool, uic);
    const std::unique_ptr<QWidget> form =
        uic ? CompiledByUic(name.toStdString()) : LoadWithQUiLoader(name.toStdString());
    QVERIFY(form != nullptr);
    CompareWithPreview(*form, Twin(name.toStdString()));
  }

  // The export is the twin, its size the .ui's client size and the window's frame, on the
  // screen it was exported on, in whole pixels.
  void exportEqualsTheTwin_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : kForms) QTest::newRow(name) << QString(name);
  }
  void exportEqualsTheTwin() {
    QFETCH(QString, name);
    FormFile twin = Twin(name.toStdString());
    const QSize frame = WindowFrame();
    twin.form.width += static_cast<float>(frame.width() * 15);
    twin.form.height += static_cast<float>(frame.height() * 15);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    twin.screen.width = static_cast<float>(screen.width() * 15);
    twin.screen.height = static_cast<float>(screen.height() * 15);
    twin.screen.whole_pixels = true;
    const QString ui = QString::fromStdString((kExamples / (name.toStdString() + ".ui")).string());
    const QString exported = directory.filePath(name + ".json");
    int status = -1;
    Run(FITWELL_QT_COMMAND, {"export", ui, exported}, &status);
    QCOMPARE(status, 0);
    QVERIFY(ReadScenarioFile(exported.toStdString()).form_file == twin);
  }

  // uic, QUiLoader and fitwell-qt run give a .ui form the client size its geometry says.
  void runShowsTheClientSizeAsUicAndQUiLoader_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : kForms) QTest::newRow(name) << QString(name);
    QTest::newRow("main-window") << QString("designer_form/main-window");
  }
  void runShowsTheClientSizeAsUicAndQUiLoader() {
    QFETCH(QString, name);
    const std::string base = name.toStdString();
    const std::unique_ptr<QWidget> compiled = base == "designer_form/main-window"
                                                  ? Compiled<Ui::frmOrder, QMainWindow>()
                                                  : CompiledByUic(base);
    const std::unique_ptr<QWidget> loaded = LoadWithQUiLoader(base);
    QVERIFY(loaded != nullptr);
    QCOMPARE(loaded->size(), compiled->size());
    UiWindow window(ReadUiForm(kExamples / (base + ".ui")));
    window.Show();
    QCOMPARE(window.form().size(), compiled->size());
    QVERIFY(!fitwell::qt::FrameExtra(window.form()).isEmpty());
    const Member& form = *window.Members().front();
    QCOMPARE(form.ReadLength(MemberProperty::Width),
             (compiled->width() + fitwell::qt::FrameExtra(window.form()).width()) * 15.0f);
  }

  // A screenshot without a size is of the form at its design size: the .ui's client size.
  void aScreenshotWithoutASizeIsOfTheDesignSize() {
    for (const char* name : kForms) {
      const std::unique_ptr<QWidget> compiled = CompiledByUic(name);
      const QString picture = directory.filePath(QString(name) + ".png");
      int status = -1;
      Run(FITWELL_QT_COMMAND,
          {"run", QString::fromStdString((kExamples / (std::string(name) + ".ui")).string()),
           "--screenshot", picture},
          &status);
      QCOMPARE(status, 0);
      QCOMPARE(QImage(picture).size(), compiled->size());
    }
  }

  // The picture run --screenshot takes, drawn in tiles, is the one Qt's grab of the whole window
  // gives, pixel for pixel: the example forms, and widgets that overlap, stick out of their group
  // box, are hidden, or lie on tab pages and in a scroll area.
  void aPictureIsWhatQtsGrabGives() {
    for (const char* name : kForms) {
      UiWindow window(ReadUiForm(kExamples / (std::string(name) + ".ui")));
      window.Show();
      const QImage grabbed = window.form().grab().toImage().convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(FormPicture(window.form()).convertToFormat(QImage::Format_ARGB32), grabbed);
    }
    QWidget form;
    form.resize(320, 240);
    auto* box = new QGroupBox("Box", &form);
    box->setGeometry(10, 10, 150, 80);
    (new QLineEdit("sticks out", box))->setGeometry(60, 40, 150, 24);
    (new QPushButton("Under", &form))->setGeometry(170, 10, 100, 30);
    (new QPushButton("Over", &form))->setGeometry(200, 25, 100, 30);
    (new QLabel("Hidden", &form))->hide();
    auto* tabs = new QTabWidget(&form);
    tabs->setGeometry(10, 100, 150, 130);
    tabs->addTab(new QLabel("First page"), "One");
    tabs->addTab(new QLabel("Second page"), "Two");
    auto* scroll = new QScrollArea(&form);
    scroll->setGeometry(170, 100, 140, 130);
    auto* contents = new QWidget;
    contents->resize(300, 300);
    (new QPushButton("Far", contents))->setGeometry(100, 100, 120, 30);
    scroll->setWidget(contents);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage grabbed = form.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(FormPicture(form).convertToFormat(QImage::Format_ARGB32), grabbed);
    // In tiles that meet at most one widget, or a pixel each where more overlap.
    QCOMPARE(FormPicture(form, 1).convertToFormat(QImage::Format_ARGB32), grabbed);
  }

  // fitwell-qt run --print prints what fitwell preview prints for the export, byte for byte: the
  // example forms, a dialog larger than its limits allow, a Fitwell without settings, and rules
  // that follow half of each change, at sizes of a few twips and beyond the limits.
  void printEqualsThePreviewOfTheExport_data() {
    QTest::addColumn<QString>("form");
    for (const char* name : kForms) {
      QTest::newRow(name) << Edited(name, {});
      QTest::newRow((std::string(name) + " half of each change").c_str())
          << Edited(name, HalfOfEachChange);
    }
    QTest::newRow("main window") << Edited("designer_form/main-window", {});
    QTest::newRow("dialog beyond its limits") << Edited("login", BeyondItsLimits);
    QTest::newRow("Fitwell without settings") << Edited("login", WithoutSettings);
    // Three tab pages and a scroll area with contents of their own size, its rules following half
    // of each change.
    std::string pages = ReadRegularFile(kGolden / "pages.ui");
    HalfOfEachChange(pages);
    QTest::newRow("tab pages, half of each change") << QString::fromStdString(pages);
  }
  void printEqualsThePreviewOfTheExport() {
    QFETCH(QString, form);
    const QString ui = directory.filePath("form.ui");
    WriteTextFile(ui.toStdString(), form.toStdString());
    const QString exported = directory.filePath("form.json");
    int status = -1;
    Run(FITWELL_QT_COMMAND, {"export", ui, exported}, &status);
    QCOMPARE(status, 0);
    // Sizes a few twips apart, below the minimum and beyond the maximum.
    const QStringList sizes = SizeArguments({{4801, 2803},
                                             {4817, 2819},
                                             {4832, 2834},
                                             {7777, 5333},
                                             {7792, 5348},
                                             {3000, 2000},
                                             {20000, 15000},
                                             {9001, 6007},
                                             {9016.5, 6022}});
    const QByteArray printed =
        Run(FITWELL_QT_COMMAND, QStringList{"run", ui, "--print"} + sizes, &status);
    QCOMPARE(status, 0);
    const QByteArray previewed =
        Run(FITWELL_COMMAND, QStringList{"preview", exported} + sizes, &status);
    QCOMPARE(status, 0);
    QVERIFY(printed.contains("Step 10: resize to"));
    QCOMPARE(printed, previewed);
  }

  // The main window example has no twin: its own export is the form file it is compared with, its
  // widgets inside a group box and on tab pages in their containers' coordinates.
  // A size in pixels is the size in twips at 15 a pixel; a fraction of a pixel is refused.
  void sizesInPixelsAreTwipsAtFifteenAPixel() {
    const QString ui = QString::fromStdString((kExamples / "list-details.ui").string());
    int pixels_status = -1;
    int twips_status = -1;
    const QByteArray pixels =
        Run(FITWELL_QT_COMMAND, {"check", ui, "--size", "300x200px"}, &pixels_status);
    const QByteArray twips =
        Run(FITWELL_QT_COMMAND, {"check", ui, "--size", "4500x3000"}, &twips_status);
    QVERIFY(pixels.contains("4500 x 3000"));
    QCOMPARE(pixels, twips);
    QCOMPARE(pixels_status, twips_status);
    int status = -1;
    Run(FITWELL_QT_COMMAND, {"check", ui, "--size", "300.5x200px"}, &status);
    QCOMPARE(status, 2);
  }

  void mainWindowLaysOutAsItsExport_data() {
    QTest::addColumn<bool>("uic");
    QTest::newRow("QUiLoader") << false;
    QTest::newRow("uic") << true;
  }
  void mainWindowLaysOutAsItsExport() {
    QFETCH(bool, uic);
    const std::filesystem::path path = kExamples / "designer_form" / "main-window.ui";
    const FormFile exported = ReadUiForm(path).ToFormFile();
    const auto lbl = std::find_if(exported.members.begin(), exported.members.end(),
                                  [](const MemberSpec& m) { return m.name == "lblName"; });
    QVERIFY(lbl != exported.members.end());
    QCOMPARE(lbl->container, std::optional<std::string>("fraCustomer"));
    std::unique_ptr<QWidget> form;
    if (uic) {
      form = Compiled<Ui::frmOrder, QMainWindow>();
    } else {
      QFile file(QString::fromStdString(path.string()));
      QVERIFY(file.open(QIODevice::ReadOnly));
      fitwell::qt::UiLoader loader;
      form.reset(loader.load(&file));
    }
    QVERIFY(form != nullptr);
    CompareWithPreview(*form, exported, WindowFrame());
  }

  // Each widget on a tab page keeps its page, and a scroll area that keeps its contents' size
  // gives it, in the form file export writes and reads back.
  void exportKeepsThePagesAndTheScrollAreasContents() {
    const FormFile exported = ReadUiForm(kGolden / "pages.ui").ToFormFile();
    const auto member = [&](const char* name) {
      const auto found = std::find_if(exported.members.begin(), exported.members.end(),
                                      [&](const MemberSpec& m) { return m.name == name; });
      if (found == exported.members.end()) throw std::runtime_error(name);
      return *found;
    };
    const struct {
      const char* name;
      const char* container;
      std::optional<std::int32_t> page;
    } placed[] = {{"txtNotes", "tabMain", 0},
                  {"cmdApply", "tabMain", 1},
                  {"lblHint", "tabMain", 2},
                  {"cmdFar", "scrArea", std::nullopt}};
    for (const auto& expected : placed) {
      const MemberSpec found = member(expected.name);
      QCOMPARE(found.container, std::optional<std::string>(expected.container));
      QCOMPARE(found.page, expected.page);
    }
    const MemberSpec scroll = member("scrArea");
    QCOMPARE(scroll.width, std::optional<float>(180 * 15));
    QCOMPARE(scroll.contents_width, std::optional<float>(360 * 15));
    QCOMPARE(scroll.contents_height, std::optional<float>(300 * 15));
    QVERIFY(!member("tabMain").contents_width);
    QVERIFY(ParseScenario(FormFileText(exported), "pages.json").form_file == exported);
  }

  // A .ui with the Fitwell first and its rules naming widgets made after it, as uic makes them.
  void rulesOfWidgetsMadeLaterAreKept() {
    const std::string text = ReadRegularFile(kExamples / "login.ui");
    const std::size_t fitwell = text.find("  <widget class=\"fitwell::qt::FitwellWidget\"");
    // 12 is the length of the closing tag with its two spaces and line end. The two-space indent
    // picks out children of the form, so the cut takes the Fitwell's whole element.
    const std::size_t end = text.find("  </widget>\n", fitwell) + 12;
    const std::size_t first = text.find("  <widget class=");
    // Joins four pieces: the text before the first child, the Fitwell, the children that stood
    // before it, and the rest.
    std::string moved = text.substr(0, first) + text.substr(fitwell, end - fitwell) +
                        text.substr(first, fitwell - first) + text.substr(end);
    QByteArray bytes = QByteArray::fromStdString(moved);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    fitwell::qt::UiLoader loader;
    const std::unique_ptr<QWidget> form(loader.load(&buffer));
    QVERIFY(form != nullptr);
    CompareWithPreview(*form, Twin("login"));
  }

  // In a program a broken settings string warns and gives a newly placed control; never a crash.
  void brokenSettingsAtRunTimeWarnAndPlaceANewControl() {
    std::string text = ReadRegularFile(kExamples / "login.ui");
    // 21 is the length of the searched text, so the insertion lands right after the opening brace
    // and the settings stop being JSON while the XML stays well formed.
    const std::size_t at = text.find("<string notr=\"true\">{") + 21;
    text.insert(at, "nonsense");
    QByteArray bytes = QByteArray::fromStdString(text);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Must be registered before the load that warns. The test also fails if the warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("Fitwell1: settings .*newly placed instead"));
    fitwell::qt::UiLoader loader;
    const std::unique_ptr<QWidget> form(loader.load(&buffer));
    QVERIFY(form != nullptr);
    auto* fitwell = form->findChild<fitwell::qt::FitwellWidget*>("Fitwell1");
    QVERIFY(fitwell != nullptr && fitwell->control() != nullptr);
    // The new control has already listed the form's widgets, lblUser first, and gives txtUser a
    // fixed width.
    QVERIFY(fitwell->settings().contains("\"0001ObjectName\":\"lblUser\""));
    QVERIFY(fitwell->rule(QString("txtUser")).action(fitwell::qt::FitwellRule::Axis::Width) ==
            fitwell::qt::FitwellRule::Action::Fixed);
  }

  // Apply writes the new settings string, and every other byte and the mode stay as they were;
  // a Fitwell without one gets one, indented as Designer writes it.
  void designApplyChangesOnlyTheSettingsString_data() {
    QTest::addColumn<bool>("without_settings");
    QTest::newRow("settings string") << false;
    QTest::newRow("no settings property") << true;
  }
  void designApplyChangesOnlyTheSettingsString() {
    QFETCH(bool, without_settings);
    std::string original = ReadRegularFile(kExamples / "login.ui");
    if (without_settings) {
      const std::size_t begin = original.find("   <property name=\"settings\">");
      // 12 covers the closing tag and its line end, so the property is removed from its indent on
      // and leaves no blank line.
      const std::size_t end = original.find("</property>\n", begin) + 12;
      original.erase(begin, end - begin);
    }
    const std::filesystem::path path = directory.filePath("form.ui").toStdString();
    WriteTextFile(path, original);
    ::chmod(path.c_str(), 0640);

    {
      // The session lives only in this block, so it is gone before the file is read back.
      DesignSession session(path);
      session.Show();
      QTreeWidget& list = session.controls_view().list();
      QTreeWidgetItem* line = LineOf(list, "txtUser");
      QVERIFY(line != nullptr);
      line->setCheckState(0, Qt::Unchecked);
      QTest::mouseClick(&session.controls_view().apply(), Qt::LeftButton);
    }
    const std::string saved = ReadRegularFile(path);
    const UiForm before(original, "before");
    const UiForm after(saved, "after");
    QCOMPARE(after.fitwells().size(), std::size_t{1});
    const UiForm::Fitwell& old_place = before.fitwells().front();
    const UiForm::Fitwell& new_place = after.fitwells().front();
    QCOMPARE(saved.substr(0, old_place.begin), original.substr(0, old_place.begin));
    // The new settings may differ in length, so the tail is counted from the end: if 1000 bytes
    // followed the old place, the last 1000 saved bytes must equal them.
    QCOMPARE(saved.substr(saved.size() - (original.size() - old_place.end)),
             original.substr(old_place.end));
    // Plain quotes are searched for because the parsed settings no longer carry the &quot; escapes
    // of the file. txtUser is the second object, hence 0002, and its cleared check box is stored
    // as Active false.
    QVERIFY(new_place.settings.find("\"0002ObjectName\":\"txtUser\"") != std::string::npos);
    QVERIFY(new_place.settings.find("\"0002Active\":false") != std::string::npos);
    QVERIFY(saved.find("<string notr=\"true\">{") != std::string::npos);
    if (without_settings) {
      QVERIFY(saved.find("  <widget class=\"fitwell::qt::FitwellWidget\" name=\"Fitwell1\">\n"
                         "   <property name=\"settings\">\n"
                         "    <string notr=\"true\">{") != std::string::npos);
    }
    struct stat status {};
    QCOMPARE(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits. 0640 differs from the usual 0644 of a new file, so a lost
    // mode would show.
    QCOMPARE(status.st_mode & 07777, 0640u);
  }

  // New settings are stored as XML text that reads back as they were; a character XML cannot
  // hold is refused, naming the file and the Fitwell.
  void newSettingsReadBackOrAreRefused() {
    const UiForm form(ReadRegularFile(kExamples / "login.ui"), "login.ui");
    std::string settings = form.fitwells().front().settings;
    ReplaceAll(settings, "txtUser", "txt'U&<>");
    const UiForm saved(form.WithSettings({{"Fitwell1", settings}}), "saved.ui");
    QCOMPARE(saved.fitwells().front().settings, settings);

    ReplaceAll(settings, "txt'U&<>",
               "txt\x1b"
               "User");
    bool refused = false;
    try {
      form.WithSettings({{"Fitwell1", settings}});
    } catch (const InvalidFileError& e) {
      refused = true;
      QCOMPARE(std::string(e.what()),
               "login.ui: Fitwell1: cannot store the settings: holds U+001B, a character XML "
               "cannot hold");
    }
    QVERIFY(refused);
  }

  void damagedFormsAreRefusedAndLeftAsTheyWere_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("not XML") << "<ui version=\"4.0\">"
                             << "<ui version=\"4.0\"><<"
                             << "not a well-formed XML file";
    QTest::newRow("no ui element") << "<ui version=\"4.0\">\n <class>frmLogin</class>"
                                   << "<form version=\"4.0\">\n <class>frmLogin</class>"
                                   << "a Qt Designer form has <ui>";
    QTest::newRow("Fitwell without a name")
        << "class=\"fitwell::qt::FitwellWidget\" name=\"Fitwell1\""
        << "class=\"fitwell::qt::FitwellWidget\""
        << "a fitwell::qt::FitwellWidget without a name";
    QTest::newRow("settings not JSON") << "<string notr=\"true\">{"
                                       << "<string notr=\"true\">{x"
                                       << "Fitwell1: settings: parse error at line 1, column 2";
    QTest::newRow("settings not an object") << "<string notr=\"true\">{"
                                            << "<string notr=\"true\">[{"
                                            << "Fitwell1: settings: ";
    QTest::newRow("settings with a value of no type") << "&quot;Enabled&quot;:true"
                                                      << "&quot;Enabled&quot;:null"
                                                      << "Fitwell1: settings: Enabled: ";
    QTest::newRow("two Fitwells of one name")
        << "<widget class=\"QLabel\" name=\"lblUser\">"
        << "<widget class=\"fitwell::qt::FitwellWidget\" name=\"Fitwell1\"/>"
           "<widget class=\"QLabel\" name=\"lblUser\">"
        << "two fitwell::qt::FitwellWidget are named Fitwell1";
    QTest::newRow("an entity") << "<ui version=\"4.0\">"
                               << "<!DOCTYPE ui [<!ENTITY f \"Fitwell1\">]>\n<ui version=\"4.0\">"
                               << "the form declares entities";
    QTest::newRow("settings of another type") << "<string notr=\"true\">{"
                                              << "<number>1</number><string notr=\"true\">{"
                                              << "Fitwell1: settings: expected a <string>";
    QTest::newRow("two settings properties")
        << "<property name=\"settings\">"
        << "<property name=\"settings\"><string/></property><property name=\"settings\">"
        << "Fitwell1: two settings properties";
    QTest::newRow("an element in the settings") << "<string notr=\"true\">{"
                                                << "<string notr=\"true\"><b/>{"
                                                << "the string holds an element <b>";
    QTest::newRow("an encoding it cannot read") << "encoding=\"UTF-8\""
                                                << "encoding=\"Shift_JIS\""
                                                << "the encoding shift_jis is not one";
  }
  void damagedFormsAreRefusedAndLeftAsTheyWere() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    std::string text = ReadRegularFile(kExamples / "login.ui");
    const std::size_t at = text.find(from.toStdString());
    QVERIFY(at != std::string::npos);
    text.replace(at, from.toStdString().size(), to.toStdString());
    const QString path = directory.filePath("damaged.ui");
    WriteTextFile(path.toStdString(), text);
    for (const QString command : {"design", "run", "export"}) {
      QProcess process;
      QStringList arguments{command, path};
      if (command == "export") arguments << directory.filePath("out.json");
      if (command == "run") arguments << "--print";
      process.start(FITWELL_QT_COMMAND, arguments);
      QVERIFY(process.waitForFinished(60000));
      QCOMPARE(process.exitCode(), 2);
      const QString error = QString::fromUtf8(process.readAllStandardError());
      QVERIFY2(error.contains(path) && error.contains(message), qPrintable(error));
      QCOMPARE(ReadRegularFile(path.toStdString()), text);
    }
    QVERIFY(!QFile::exists(directory.filePath("out.json")));
  }

  // New settings written into each kind of file read back as exactly those settings, encoded as
  // the file is, and every byte before and after them stays.
  void newSettingsKeepEveryOtherByte_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("written");  // how the file's encoding writes "lblUsér€"
    const std::string login = ReadRegularFile(kExamples / "login.ui");
    const auto declared = [&](const char* encoding, const std::string& title) {
      std::string text = login;
      ReplaceAll(text, "encoding=\"UTF-8\"", std::string("encoding=\"") + encoding + "\"");
      ReplaceAll(text, "<string>Sign in</string>", "<string>" + title + "</string>");
      return QByteArray::fromStdString(text);
    };
    QTest::newRow("UTF-8") << QByteArray::fromStdString(login)
                           << QByteArray("lblUs\xC3\xA9r\xE2\x82\xAC");
    QTest::newRow("ISO-8859-1") << declared("ISO-8859-1", "Entr\xE9")
                                << QByteArray("lblUs\xE9r&#x20AC;");
    QTest::newRow("windows-1252") << declared("windows-1252",
                                              "\x93"
                                              "Entr\xE9\x94")
                                  << QByteArray("lblUs\xE9r\x80");
    QTest::newRow("US-ASCII") << declared("US-ASCII", "Sign in")
                              << QByteArray("lblUs&#xE9;r&#x20AC;");
    std::string crlf = login;
    ReplaceAll(crlf, "\n", "\r\n");
    QTest::newRow("CRLF") << QByteArray::fromStdString(crlf) << QByteArray("lblUs\xC3\xA9r");
    std::string without = crlf;
    const std::size_t begin = without.find("   <property name=\"settings\">");
    without.erase(begin, without.find("</property>\r\n", begin) + 13 - begin);
    QTest::newRow("CRLF without settings")
        << QByteArray::fromStdString(without) << QByteArray("lblUs\xC3\xA9r");
    std::string empty = login;
    const std::size_t property = empty.find("   <property name=\"settings\">");
    empty.replace(property, empty.find("</property>\n", property) + 11 - property,
                  "   <property name=\"settings\"/>");
    QTest::newRow("empty settings property")
        << QByteArray::fromStdString(empty) << QByteArray("lblUs\xC3\xA9r");
    std::string comments = login;
    ReplaceAll(comments, "<string notr=\"true\">{&quot;",
               "<string notr=\"true\"><!-- x -->&#x7B;&quot;");
    ReplaceAll(comments, "<class>frmLogin</class>", "<!-- <widget> --><class>frmLogin</class>");
    QTest::newRow("comments and references")
        << QByteArray::fromStdString(comments) << QByteArray("lblUs\xC3\xA9r");
    std::string utf16 = login;
    ReplaceAll(utf16, "encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    QTest::newRow("UTF-16 little endian") << QByteArray::fromStdString(Utf16(utf16, true))
                                          << QByteArray("l\0b\0l\0U\0s\0\xE9\0r\0", 14);
    QTest::newRow("UTF-16 big endian") << QByteArray::fromStdString(Utf16(utf16, false))
                                       << QByteArray("\0l\0b\0l\0U\0s\0\xE9\0r", 14);
  }
  void newSettingsKeepEveryOtherByte() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, written);
    const std::string original = file.toStdString();
    const UiForm before(original, "form.ui");
    QCOMPARE(before.fitwells().size(), std::size_t{1});
    const UiForm::Fitwell& old_place = before.fitwells().front();
    std::string settings =
        old_place.settings.empty()
            ? "{\"Enabled\":true,\"ResizeObjectCount\":1,\"0001ObjectName\":\"lblUser\"}"
            : old_place.settings;
    ReplaceAll(settings, "\"lblUser\"", "\"lblUs\u00E9r\u20AC\"");
    const std::string saved = before.WithSettings({{"Fitwell1", settings}});
    const UiForm after(saved, "form.ui");
    QCOMPARE(after.encoding(), before.encoding());
    QCOMPARE(after.fitwells().front().settings, settings);
    QCOMPARE(saved.substr(0, old_place.begin), original.substr(0, old_place.begin));
    QCOMPARE(saved.substr(saved.size() - (original.size() - old_place.end)),
             original.substr(old_place.end));
    QVERIFY(saved.find(written.toStdString()) != std::string::npos);
    if (original.find("\r\n") != std::string::npos) {
      QCOMPARE(std::count(saved.begin(), saved.end(), '\n'),
               static_cast<std::ptrdiff_t>(std::count(saved.begin(), saved.end(), '\r')));
    }
    // Qt's loader reads the rewritten form, its Fitwell holding the new settings.
    QByteArray bytes = after.LoaderBytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    fitwell::qt::UiLoader loader;
    loader.setDesignTime(true);
    const std::unique_ptr<QWidget> form(loader.load(&buffer));
    QVERIFY(form != nullptr);
    auto* fitwell = form->findChild<fitwell::qt::FitwellWidget*>("Fitwell1");
    QVERIFY(fitwell != nullptr);
    QCOMPARE(fitwell->settings(), QString::fromStdString(settings));
  }

  // A byte the declared encoding does not allow is named where it is.
  void aByteTheEncodingRefusesIsNamedWhereItIs() {
    std::string text = ReadRegularFile(kExamples / "login.ui");
    ReplaceAll(text, "<class>frmLogin</class>", "<class>frmLogin\xFF</class>");
    try {
      UiForm(text, "form.ui");
      QFAIL("read");
    } catch (const InvalidFileError& error) {
      QCOMPARE(std::string(error.what()),
               "form.ui:3:17: the byte 0xFF is not UTF-8 text, the "
               "encoding the file declares");
    }
  }

  // Files beyond what a .ui may hold are refused before Qt reads them, saying the limit.
  void filesBeyondTheLimitsAreRefused_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    const std::string head =
        "<?xml version=\"1.0\"?>\n<ui version=\"4.0\">\n<widget class=\"QWidget\" name=\"f\">\n";
    std::string deep = head;
    for (int i = 0; i < 300; ++i)
      deep += "<widget class=\"QFrame\" name=\"f" + std::to_string(i) + "\">";
    QTest::newRow("deep") << QByteArray::fromStdString(deep) << "more than 256 levels deep";
    std::string wide = head;
    for (int i = 0; i <= 100000; ++i)
      wide += "<widget class=\"QLabel\" name=\"l" + std::to_string(i) + "\"/>\n";
    QTest::newRow("wide") << QByteArray::fromStdString(wide) << "more than 100000 widgets";
    std::string many = head;
    for (int i = 0; i <= 16; ++i) {
      many +=
          "<widget class=\"fitwell::qt::FitwellWidget\" name=\"F" + std::to_string(i) + "\"/>\n";
    }
    QTest::newRow("many Fitwells")
        << QByteArray::fromStdString(many) << "more than 16 fitwell::qt::FitwellWidget";
    QTest::newRow("huge") << QByteArray() << "larger than the 268435456 bytes a .ui may have";
  }
  void filesBeyondTheLimitsAreRefused() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const QString path = directory.filePath("limit.ui");
    if (file.isEmpty()) {
      // Sparse: the size without the disk.
      WriteTextFile(path.toStdString(), "<ui>");
      QVERIFY(::truncate(path.toLocal8Bit().constData(), (off_t{1} << 30)) == 0);
    } else {
      WriteTextFile(path.toStdString(), file.toStdString());
    }
    for (const QStringList& arguments :
         {QStringList{"export", path, directory.filePath("out.json")},
          QStringList{"edit", path, "F1", "--enforce", "yes"}, QStringList{"check", path}}) {
      const auto [status, error] = Refusal(arguments);
      QCOMPARE(status, 2);
      QVERIFY2(error.contains(message), qPrintable(error));
    }
    QVERIFY(!QFile::exists(directory.filePath("out.json")));
  }

 private:
  QTemporaryDir directory;
};

}  // namespace fitwell::cli::qt

QTEST_MAIN(fitwell::cli::qt::UiFormTest)
#include "UiFormTest.moc"
