// A form built in code with FitwellWidget lays out exactly as the same form written as a form file
// does in `fitwell preview`: the widgets' places in pixels, times the twips per pixel, are the
// numbers the preview prints at the same sizes.

#include <fitwell/qt/FitwellWidget.h>
#include <fitwell/qt/host/QtScreen.h>
#include <fitwell/qt/host/QtWindowSystem.h>
#include <fitwell/sizelimit/Globals.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <vector>

namespace fitwell::qt {

namespace {

using Axis = FitwellRule::Axis;
using Action = FitwellRule::Action;

// The places `fitwell preview` prints at each step, by control name.
using Places = std::map<QString, QRect>;

// Turns the preview's printed text into one map for each step. A line starting with "Step " opens
// a new map, and any other line counts as a control only when it has at least five fields and
// fields one to four are whole numbers: left, top, width and height. Headings and other text fall
// through unread.
std::vector<Places> PreviewPlaces(const QString& output) {
  std::vector<Places> steps;
  for (const QString& line : output.split('\n')) {
    if (line.startsWith("Step ")) {
      steps.emplace_back();
      continue;
    }
    const QStringList fields = line.simplified().split(' ');
    // A line before the first step is skipped, which keeps steps.back() from being called on an
    // empty vector.
    bool numbers = fields.size() >= 5 && !steps.empty();
    std::vector<int> values;
    // toInt clears the flag at the first field that is not a number and so ends the loop. The flag
    // still being set therefore means that exactly four values were read.
    for (int i = 1; numbers && i <= 4; ++i) values.push_back(fields[i].toInt(&numbers));
    if (numbers) steps.back()[fields[0]] = QRect(values[0], values[1], values[2], values[3]);
  }
  return steps;
}

// Writes one widget as a member of the form file, its pixels multiplied into twips: at 15 twips
// per pixel a left of 96 is written as 1440. The closing brace must stay the last character,
// because the Fitwell member is extended by chopping it off.
QString MemberJson(const QWidget& widget, const char* type, float per_x, float per_y) {
  const QRect place = widget.geometry();
  return QStringLiteral(R"({"type": "%1", "name": "%2", "left": %3, "top": %4, "width": %5, )"
                        R"("height": %6})")
      .arg(QLatin1String(type), widget.objectName())
      .arg(place.x() * per_x)
      .arg(place.y() * per_y)
      .arg(place.width() * per_x)
      .arg(place.height() * per_y);
}

}  // namespace

// Describes one form twice, as live widgets and as JSON made from those widgets' own geometry,
// then takes both through the same sizes and compares each control at each step.
class CodeFormTest : public QObject {
  Q_OBJECT

 private slots:
  void aFormBuiltInCodeLaysOutAsItsFormFile() {
    QWidget window;
    window.setObjectName("frmSignIn");
    window.resize(330, 190);
    auto* label = new QLabel("User:", &window);
    label->setObjectName("lblUser");
    label->setGeometry(8, 16, 80, 19);
    auto* user = new QLineEdit(&window);
    user->setObjectName("txtUser");
    user->setGeometry(96, 14, 206, 21);
    auto* remember = new QCheckBox("Remember me", &window);
    remember->setObjectName("chkRemember");
    remember->setGeometry(96, 46, 160, 19);
    auto* ok = new QPushButton("OK", &window);
    ok->setObjectName("cmdOK");
    ok->setGeometry(144, 124, 76, 25);
    auto* cancel = new QPushButton("Cancel", &window);
    cancel->setObjectName("cmdCancel");
    cancel->setGeometry(228, 124, 76, 25);

    auto* fitwell = new FitwellWidget(&window);
    fitwell->setGeometry(8, 150, 32, 32);
    fitwell->rule(user).setAction(Axis::Width, Action::FollowChange);
    fitwell->rule(remember).setAction(Axis::Top, Action::FollowFraction);
    // The check box takes half of the form's change in height: 80 pixels more move its top from 46
    // to 86.
    fitwell->rule(remember).setFraction(Axis::Top, 0.5);
    for (QWidget* button : {static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)}) {
      fitwell->rule(button).setAction(Axis::Left, Action::FollowChange);
      fitwell->rule(button).setAction(Axis::Top, Action::FollowChange);
    }

    // The same form as a file, on the same screen.
    const QtScreen screen;
    const float per_x = screen.TwipsPerPixelX();
    const float per_y = screen.TwipsPerPixelY();
    // The form file and the --size arguments count the window frame, while QWidget::size() leaves
    // it out, so the frame is added here and taken off again before each resize.
    const QSize outer = window.size() + FrameExtra(window);
    QStringList members = {QStringLiteral(R"({"type": "Form"})"),
                           MemberJson(*label, "Label", per_x, per_y),
                           MemberJson(*user, "TextBox", per_x, per_y),
                           MemberJson(*remember, "CheckBox", per_x, per_y),
                           MemberJson(*ok, "CommandButton", per_x, per_y),
                           MemberJson(*cancel, "CommandButton", per_x, per_y)};
    QString own = MemberJson(*fitwell, "Fitwell", per_x, per_y);
    // Reopens the member's object so that the rules set above can go in as "properties". The
    // settings are pasted without quotes, so they have to be JSON themselves.
    own.chop(1);
    members << own + QStringLiteral(", \"properties\": ") + fitwell->settings() + "}";
    const QString file =
        QStringLiteral(R"({"screen": {"width": %1, "height": %2, "twipsPerPixelX": %3, )"
                       R"("twipsPerPixelY": %4}, "form": {"name": "frmSignIn", "width": %5, )"
                       R"("height": %6}, "members": [%7]})")
            .arg(screen.Width())
            .arg(screen.Height())
            .arg(per_x)
            .arg(per_y)
            .arg(outer.width() * per_x)
            .arg(outer.height() * per_y)
            .arg(members.join(", "));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("sign-in.json");
    QFile written(path);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(file.toUtf8());
    // Closing writes out what is still buffered, before another process reads the file.
    written.close();

    // Whole pixels, changing by an even number so that half the change is whole too.
    const std::vector<QSize> sizes = {outer + QSize(120, 80), outer + QSize(40, 20),
                                      outer + QSize(200, 140)};
    QStringList arguments = {"preview", path};
    for (const QSize size : sizes) {
      arguments << "--size"
                << QStringLiteral("%1x%2").arg(size.width() * per_x).arg(size.height() * per_y);
    }
    QProcess preview;
    preview.start(FITWELL_COMMAND, arguments);
    // This also fails when the command could not be started, not only when it runs longer than a
    // minute.
    QVERIFY(preview.waitForFinished(60000));
    QCOMPARE(preview.exitCode(), 0);
    const std::vector<Places> steps =
        PreviewPlaces(QString::fromUtf8(preview.readAllStandardOutput()));
    // The preview prints the form at its own size before the requested ones, hence one step more
    // than sizes. The loop below relies on this when it reads sizes[step - 1].
    QCOMPARE(steps.size(), sizes.size() + 1);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Pending events are handled before any geometry is read, here and after each resize, so that
    // layout work done in response to them is included.
    QCoreApplication::processEvents();
    for (std::size_t step = 0; step < steps.size(); ++step) {
      if (step > 0) {
        window.resize(sizes[step - 1] - FrameExtra(window));
        QCoreApplication::processEvents();
      }
      for (const QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(user),
                                    static_cast<QWidget*>(remember), static_cast<QWidget*>(ok),
                                    static_cast<QWidget*>(cancel)}) {
        const QRect place = widget->geometry();
        const QRect twips(qRound(place.x() * per_x), qRound(place.y() * per_y),
                          qRound(place.width() * per_x), qRound(place.height() * per_y));
        // at() throws for a control the preview did not print, where operator[] would quietly
        // compare with an empty rectangle.
        QCOMPARE(twips, steps[step].at(widget->objectName()));
      }
    }
    Globals::DropWindowTable();
  }
};

}  // namespace fitwell::qt

QTEST_MAIN(fitwell::qt::CodeFormTest)
#include "CodeFormTest.moc"
