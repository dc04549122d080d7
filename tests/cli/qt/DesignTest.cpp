// fitwell-qt design: the Controls page's ticks and Apply, and a rule edited in the definition
// dialog, written back into the form file; "About..." shows the control's About box.

#include <cli/Check.h>
#include <cli/files/AtomicFile.h>
#include <cli/files/RegularFile.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/qt/DesignCommand.h>
#include <cli/qt/UiForm.h>
#include <fitwell/qt/design/AboutView.h>
#include <fitwell/qt/design/ControlsView.h>
#include <fitwell/qt/design/DefineResizeView.h>
#include <fitwell/qt/design/DesignSurface.h>
#include <fitwell/qt/design/PreviewSource.h>
#include <fitwell/qt/design/QtModalHost.h>

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace fitwell::cli::qt {
namespace {

// Three folders up from this source file's own folder, tests/cli/qt, and then into examples.
const std::filesystem::path kExamples =
    std::filesystem::path(__FILE__).parent_path() / "../../../examples";

// The value a rule's setting has in the first Fitwell member's stored bag.
std::optional<BagValue> RuleSetting(const FormFile& form, const std::string& rule,
                                    const std::string& setting) {
  // Members of other kinds, and a Fitwell member without a stored bag, are passed over. The first
  // one that has a bag decides the answer, even if a later one holds the rule.
  for (const MemberSpec& member : form.members) {
    if (member.kind != MemberSpec::Kind::Fitwell || !member.properties) continue;
    std::string prefix;
    for (const BagEntry& entry : *member.properties) {
      // A rule's settings share a key prefix, and its ObjectName entry tells which. If
      // "0001ObjectName" holds "txtUser", the prefix is "0001" and the setting "Active" is looked
      // up as "0001Active".
      if (entry.key.ends_with("ObjectName") && entry.value == BagValue(rule)) {
        prefix = entry.key.substr(0, entry.key.size() - std::string("ObjectName").size());
      }
    }
    // Without this, a rule that is not stored would be looked up under the bare setting name and
    // could match a key that belongs to the control itself.
    if (prefix.empty()) return std::nullopt;
    for (const BagEntry& entry : *member.properties) {
      if (entry.key == prefix + setting) return entry.value;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// Finds a top-level line by the exact text of its first column. The result is null when there is
// none, and the pointer belongs to the list.
QTreeWidgetItem* LineOf(QTreeWidget& list, const QString& text) {
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    if (list.topLevelItem(i)->text(0) == text) return list.topLevelItem(i);
  }
  return nullptr;
}

}  // namespace

class DesignTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every test function. The folder is shared by all of them, so the copy
  // has to overwrite what the previous test saved or damaged.
  void init() {
    QVERIFY(directory.isValid());
    path = std::filesystem::path(directory.path().toStdString()) / "login.json";
    std::filesystem::copy_file(kExamples / "login.json", path,
                               std::filesystem::copy_options::overwrite_existing);
  }

  void ticksAndApplyAreSaved() {
    DesignSession session(path);
    session.Show();
    QTreeWidget& list = session.controls_view().list();
    QTreeWidgetItem* line = LineOf(list, "txtUser");
    QVERIFY(line != nullptr);
    QCOMPARE(line->checkState(0), Qt::Checked);
    line->setCheckState(0, Qt::Unchecked);
    // Nothing reaches the file before Apply.
    QCOMPARE(RuleSetting(ReadScenarioFile(path).form_file, "txtUser", "Active"),
             std::optional<BagValue>(kTrue));
    QTest::mouseClick(&session.controls_view().apply(), Qt::LeftButton);
    const FormFile saved = ReadScenarioFile(path).form_file;
    QCOMPARE(RuleSetting(saved, "txtUser", "Active"), std::optional<BagValue>(kFalse));
    // A neighbouring rule is read too, to show that Apply changed only the line that was unticked.
    QCOMPARE(RuleSetting(saved, "lblUser", "Active"), std::optional<BagValue>(kTrue));
  }

  // The design window is a surface to design on: its widgets take no focus, the selected line's
  // control is outlined, and a click on a control selects its line.
  void theFormIsADesignSurface() {
    DesignSession session(path);
    session.Show();
    QWidget& form = session.form().form();
    QWidget* user = session.form().WidgetOf("txtUser");
    QWidget* ok = session.form().WidgetOf("cmdOK");
    QVERIFY(user != nullptr && ok != nullptr);
    user->setFocus();
    QVERIFY(!user->hasFocus());
    for (QWidget* widget : form.findChildren<QWidget*>()) {
      QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(3, 3));
    QTreeWidget& list = session.controls_view().list();
    QCOMPARE(list.currentItem(), LineOf(list, "cmdOK"));
    QVERIFY(LineOf(list, "cmdOK")->isSelected());
    const auto* surface = form.findChild<fitwell::qt::DesignSurface*>();
    QVERIFY(surface != nullptr);
    QCOMPARE(surface->outlined(), std::optional<QRect>(ok->geometry()));
    list.setCurrentItem(LineOf(list, "txtUser"));
    QCOMPARE(surface->outlined(), std::optional<QRect>(user->geometry()));
    QCOMPARE(session.controls_view().preview()->highlighted_key(), std::string("txtUser"));
    // The window's minimum, in whole pixels, is its design size: one panel under both names.
    const auto& forms = session.controls_view().preview()->forms();
    QCOMPARE(forms.size(), std::size_t{2});
    QCOMPARE(forms[0].size.title, std::string("minimum/design"));
  }

  // The pane judges each size as fitwell-qt check does: the same sizes, each in whole pixels,
  // with the same findings, and no hold at a minimum that is the design size.
  void thePaneFindsWhatCheckFinds_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("login .ui") << QString::fromStdString((kExamples / "login.ui").string());
    QTest::newRow("login") << QString::fromStdString((kExamples / "login.json").string());
    QTest::newRow("list and details")
        << QString::fromStdString((kExamples / "list-details.ui").string());
    QTest::newRow("150% beyond its maximum") << QString::fromStdString(
        (kExamples / "../tests/cli/golden/preview/oversized.json").string());
  }
  void thePaneFindsWhatCheckFinds() {
    QFETCH(QString, form);
    const std::filesystem::path file = form.toStdString();
    DesignSession session(file);
    session.Show();
    const FormFile read = IsUiFile(file.string()) ? ReadUiForm(file.string()).ToFormFile()
                                                  : ReadScenarioFile(file.string()).form_file;
    const FormCheck check = CheckForm(read, {}, fitwell::qt::ScreenGrid());
    const auto& panels = session.controls_view().preview()->forms();
    QVERIFY(!panels.empty());
    for (const design::PreviewedForm& panel : panels) {
      if (panel.size.title == "150%") {
        QFAIL("a window held to a maximum is drawn beyond it");
      }
      const auto same = std::find_if(check.sizes.begin(), check.sizes.end(), [&](const auto& at) {
        return at.size.width == panel.size.width && at.size.height == panel.size.height;
      });
      QVERIFY2(same != check.sizes.end(), panel.size.title.c_str());
      QCOMPARE(panel.findings.size(), same->findings.size());
      for (std::size_t i = 0; i < panel.findings.size(); ++i) {
        QCOMPARE(panel.findings[i].control, same->findings[i].control);
        QCOMPARE(panel.findings[i].text, same->findings[i].text);
      }
      if (panel.size.title.starts_with("minimum/design")) {
        for (const auto& control : panel.controls) {
          QCOMPARE(control.held_until, (std::array<Twips, 4>{}));
        }
      }
    }
  }

  void ruleEditedInTheDialogIsSaved() {
    DesignSession session(path);
    session.Show();
    QTreeWidget& list = session.controls_view().list();
    QTreeWidgetItem* line = LineOf(list, "cmdOK");
    QVERIFY(line != nullptr);
    // The answer is handed over before the double click that opens the dialog, and the line's new
    // text is checked straight after that click. The cast is unchecked and holds only because this
    // click opens the rule dialog.
    session.modal().Then([](fitwell::qt::ModalView& view) {
      auto& dialog = static_cast<fitwell::qt::DefineResizeView&>(view);
      QTest::keyClick(dialog.List("cmbTopPosition"), Qt::Key_End);           // Position % of Form
      // Key_Down moves one entry on from the current one, so reaching 66.66% depends on the entry
      // the list starts at.
      QTest::keyClick(dialog.List("cmbTopPercentageAmount"), Qt::Key_Down);  // 66.66%
      QTest::mouseClick(dialog.Button("cmdOK"), Qt::LeftButton);
    });
    const QPoint at = list.visualItemRect(line).center();
    // An item view reports a double click only for the item it last saw pressed, so a plain click
    // on the same spot goes first. Both go to the viewport, whose coordinates visualItemRect uses.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(LineOf(list, "cmdOK")->text(1), QString("Relative to 66.66 of Form"));
    QTest::mouseClick(&session.controls_view().apply(), Qt::LeftButton);

    const FormFile saved = ReadScenarioFile(path).form_file;
    QCOMPARE(RuleSetting(saved, "cmdOK", "TopPositionAction"), std::optional<BagValue>(2));
    // The list shows a percentage but the file holds a fraction. The comparison is exact, so the
    // expected value has to be a float as well.
    QCOMPARE(RuleSetting(saved, "cmdOK", "TopPercentageAmount"), std::optional<BagValue>(0.6666f));
  }

  // Another program's save since the window opened the file would be lost by Apply: it is
  // refused with a message box, and the file keeps the other save.
  void applyRefusesAFileChangedSinceItWasOpened() {
    DesignSession session(path);
    session.Show();
    // The other save has to come after the session has opened the file, or there would be no
    // change for Apply to notice.
    FormFile other = ReadScenarioFile(path).form_file;
    other.form.caption = "Changed elsewhere";
    WriteFormFile(path, other);
    const std::string changed = ReadRegularFile(path);

    LineOf(session.controls_view().list(), "txtUser")->setCheckState(0, Qt::Unchecked);
    QString text;
    session.messages().Then([&](QMessageBox& box) {
      text = box.text();
      box.accept();
    });
    QTest::mouseClick(&session.controls_view().apply(), Qt::LeftButton);
    // If no message box appeared, the text is still empty and the failure prints "[]".
    QVERIFY2(text.contains("the file changed since it was opened"), qPrintable("[" + text + "]"));
    QCOMPARE(ReadRegularFile(path), changed);
  }

  // Apply that finds another program saving the file says so in the property window, which
  // keeps running its timers and drawing, and saves once the other program is done.
  void applyWaitingForAnotherSaveSaysSoAndKeepsTheWindowGoing() {
    DesignSession session(path);
    session.Show();
    LineOf(session.controls_view().list(), "txtUser")->setCheckState(0, Qt::Unchecked);
    int holder = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    QCOMPARE(flock(holder, LOCK_EX), 0);
    // Runs only while the window's events are served; it lets go once the wait is told.
    QString told;
    int ticks = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      told = session.status().text();
      if ((!told.isEmpty() || ++ticks > 500) && holder >= 0) {
        close(holder);
        holder = -1;
      }
    });
    watcher.start(5);
    session.messages().Then([](QMessageBox& box) { box.accept(); });
    QTest::mouseClick(&session.controls_view().apply(), Qt::LeftButton);
    watcher.stop();
    if (holder >= 0) close(holder);
    QCOMPARE(told,
             QString::fromStdString("waiting for another program saving " + path.string() + "..."));
    QVERIFY(session.status().text().isEmpty());
    QCOMPARE(RuleSetting(ReadScenarioFile(path).form_file, "txtUser", "Active"),
             std::optional<BagValue>(kFalse));
  }

  // A control whose stored rules could not be loaded (a damaged count) would save new rules over
  // them: Apply refuses it and the file stays as it was.
  void applyRefusesAControlWhoseRulesCouldNotBeLoaded() {
    std::string text = ReadRegularFile(path);
    const std::string count = "\"ResizeObjectCount\": 7";
    // The text must match login.json exactly. If the example's count changes, find returns npos
    // and replace throws, so the test cannot go on with an undamaged file.
    text.replace(text.find(count), count.size(), "\"ResizeObjectCount\": -5");
    WriteTextFile(path, text);

    DesignSession session(path);
    session.Show();
    LineOf(session.controls_view().list(), "txtUser")->setCheckState(0, Qt::Unchecked);
    QString shown;
    session.messages().Then([&](QMessageBox& box) {
      shown = box.text();
      box.accept();
    });
    QTest::mouseClick(&session.controls_view().apply(), Qt::LeftButton);
    QVERIFY2(shown.contains("ResizeObjectCount is -5"), qPrintable("[" + shown + "]"));
    // The comparison is with the damaged text, so a refused Apply may not repair the count either.
    QCOMPARE(ReadRegularFile(path), text);
  }

  // A .ui keeps every byte through an Apply that changes nothing: after Cancel in the definition
  // dialog, after a box ticked off and on again, and on a save without any change. Its stored
  // 3100 twips minimum shows as 207 pixels, which design time reads back as 3105.
  void applyWithoutAChangeLeavesTheUiAsItWas() {
    const auto ui = std::filesystem::path(directory.path().toStdString()) / "login.ui";
    std::filesystem::copy_file(kExamples / "login.ui", ui,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string before = ReadRegularFile(ui);
    QVERIFY(before.find("0002MinimumWidthTwips&quot;:3100") != std::string::npos);
    const std::function<void(DesignSession&)> cases[] = {
        [](DesignSession& session) {
          QTreeWidget& list = session.controls_view().list();
          session.modal().Then([](fitwell::qt::ModalView& view) {
            QTest::mouseClick(static_cast<fitwell::qt::DefineResizeView&>(view).Button("cmdCancel"),
                              Qt::LeftButton);
          });
          emit list.itemDoubleClicked(LineOf(list, "txtUser"), 0);
          QTest::mouseClick(&session.controls_view().apply(), Qt::LeftButton);
        },
        [](DesignSession& session) {
          QTreeWidgetItem* line = LineOf(session.controls_view().list(), "txtUser");
          line->setCheckState(0, Qt::Unchecked);
          line->setCheckState(0, Qt::Checked);
          QTest::mouseClick(&session.controls_view().apply(), Qt::LeftButton);
        },
        [](DesignSession& session) { session.Save(); },
    };
    for (const auto& apply : cases) {
      DesignSession session(ui);
      session.Show();
      QString shown;
      session.messages().Then([&](QMessageBox& box) {
        shown = box.text();
        box.accept();
      });
      apply(session);
      QVERIFY2(shown.isEmpty(), qPrintable(shown));
      QVERIFY(ReadRegularFile(ui) == before);
    }

    // A change to one rule writes it, and the other rules' minimums stay as stored.
    DesignSession session(ui);
    session.Show();
    LineOf(session.controls_view().list(), "chkRemember")->setCheckState(0, Qt::Unchecked);
    QTest::mouseClick(&session.controls_view().apply(), Qt::LeftButton);
    const std::string after = ReadRegularFile(ui);
    QVERIFY(after != before);
    QVERIFY(after.find("0002MinimumWidthTwips&quot;:3100") != std::string::npos);
    const FormFile saved = ReadUiForm(ui).ToFormFile();
    QCOMPARE(RuleSetting(saved, "chkRemember", "Active"), std::optional<BagValue>(kFalse));
    QCOMPARE(RuleSetting(saved, "txtUser", "MinimumWidthTwips"), std::optional<BagValue>(3100));
  }

  void aboutButtonShowsTheControlsAboutBox() {
    DesignSession session(path);
    session.Show();
    QString caption;
    session.modal().Then([&](fitwell::qt::ModalView& view) {
      // The title is copied while the dialog is still open, since the view may be gone once its
      // Close button is clicked.
      caption = view.windowTitle();
      QTest::mouseClick(static_cast<fitwell::qt::AboutView&>(view).Button("cmdClose"),
                        Qt::LeftButton);
    });
    QTest::mouseClick(&session.about_button(), Qt::LeftButton);
    QCOMPARE(caption, QString("About Velmora Fitwell OCX"));
    QVERIFY(session.modal().current() == nullptr);
  }

 private:
  // One folder for the whole test object, deleted with its contents when the object is destroyed.
  QTemporaryDir directory;
  std::filesystem::path path;
};

}  // namespace fitwell::cli::qt

QTEST_MAIN(fitwell::cli::qt::DesignTest)
#include "DesignTest.moc"
