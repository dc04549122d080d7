// The About box through its Qt view, shown by the control's ShowAbout: the version text, the logo
// whose failure to open is reported, and Close.

#include <fitwell/about/FrmAbout.h>
#include <fitwell/about/RecordingDesktop.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/qt/design/AboutView.h>
#include <fitwell/qt/design/QtMessageBox.h>
#include <fitwell/qt/design/QtModalHost.h>

#include "Suites.h"
#include "ViewTestSupport.h"

#include <QLabel>
#include <QtTest>

namespace fitwell::qt_test {

class AboutViewTest : public QObject {
  Q_OBJECT

 private slots:
  void showAboutShowsTheBoxUntilClose() {
    qt::QtMessageBox messages;
    qt::QtModalHost host(messages);
    about::RecordingDesktop desktop;
    // Makes opening the logo's target fail, so that the click has a failure to report.
    desktop.set_fails(true);
    about::FrmAbout box(host, messages, desktop);
    host.Serve(box);
    memory::InMemoryContainer container;
    Fitwell control(container, &box);

    QString version;
    QString browser_message;
    bool open_after_logo = false;
    // The input is handed over before ShowAbout because it runs while the box is shown. It copies
    // what it sees into locals, which are checked once the box is closed.
    host.Then([&](qt::ModalView& view) {
      version = view.findChild<QLabel*>("lblVersion")->text();
      // The answer must be waiting before the logo is clicked, since the message opens during that
      // click.
      messages.Then([&](QMessageBox& message) {
        browser_message = message.windowTitle();
        Click(message.button(QMessageBox::Ok));
      });
      QWidget* logo = view.Widget("Image1");
      QCOMPARE(logo->cursor().shape(), Qt::PointingHandCursor);
      QTest::mouseClick(logo, Qt::LeftButton);
      open_after_logo = view.isVisible();
      Click(static_cast<qt::AboutView&>(view).Button("cmdClose"));
    });
    control.ShowAbout();
    QCOMPARE(version, QString("Version 3.0.68"));
    // The failed attempt is recorded too, so one click gives one entry.
    QCOMPARE(desktop.opened().size(), std::size_t{1});
    QCOMPARE(browser_message, QString("Unable to Launch Internet Browser"));
    QVERIFY(open_after_logo);
    QVERIFY(!box.window.open);
    QVERIFY(host.current() == nullptr);
  }
};

// Returns the result of qExec, which is 0 when every slot passes.
int RunAboutViewTests(int argc, char** argv) {
  AboutViewTest suite;
  return QTest::qExec(&suite, argc, argv);
}

}  // namespace fitwell::qt_test

#include "AboutViewTest.moc"
