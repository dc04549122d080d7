// The definition dialog through its Qt view: picks, keys and clicks on the real widgets reach the
// dialog's handlers, and OK, Esc and Enter end it as the dialog says.

#include <fitwell/design/FrmDefineResize.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/model/ResizeObjects.h>
#include <fitwell/qt/design/DefineResizeView.h>
#include <fitwell/qt/design/QtMessageBox.h>
#include <fitwell/qt/design/QtModalHost.h>

#include "../../support/CaretCases.h"
#include "Suites.h"
#include "ViewTestSupport.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace fitwell::qt_test {

using qt::DefineResizeView;

namespace {

// Translates the key codes of the shared caret cases to Qt's. A code without an entry becomes
// Key_unknown, so a caret case that uses a new key needs an entry here first.
Qt::Key QtKeyOf(int key_code) {
  switch (key_code) {
    case widgets::kKeyBackspace:
      return Qt::Key_Backspace;
    case widgets::kKeyDelete:
      return Qt::Key_Delete;
    case widgets::kKeyHome:
      return Qt::Key_Home;
    case widgets::kKeyEnd:
      return Qt::Key_End;
    case widgets::kKeyLeft:
      return Qt::Key_Left;
    case widgets::kKeyRight:
      return Qt::Key_Right;
    case widgets::kKeyUp:
      return Qt::Key_Up;
    case widgets::kKeyDown:
      return Qt::Key_Down;
    default:
      return Qt::Key_unknown;
  }
}

}  // namespace

class DefineResizeViewTest : public QObject {
  Q_OBJECT

 private:
  // A text box 1200 by 600 twips at (300, 450) with a rule of every axis fixed and minimums 1000.
  void init_rule() {
    rules = std::make_shared<ResizeObjects>();
    text1 = std::make_shared<memory::InMemoryControl>("TextBox", "Text1", std::nullopt,
                                                      memory::Geometry{300, 450, 1200, 600});
    // The minimums of 1000 match neither the control's size (1200 by 600) nor a new rule's 0, so a
    // test can tell whether a minimum was kept, typed or taken from the control.
    rule = rules->Add(kInternal, "Text1", text1, lftFixed, topFixed, rtFixed, btFixed, 1000, 1000);
    // Add takes minimums only for width and height; those for top and left are set on the rule
    // itself.
    rule->SetMinTopTwips(1000);
    rule->SetMinLeftTwips(1000);
  }

  // Opens a fresh dialog on the rule with its view; input runs while it is shown.
  void Open(const std::function<void(DefineResizeView&)>& input) {
    // Host and dialog are local, so a second Open in one test shows what was written to the rule
    // and not what the last dialog held. The message box is shared, because the input queues its
    // answers there.
    qt::QtModalHost host(messages);
    design::FrmDefineResize dialog(host, messages);
    host.Serve(dialog);
    dialog.SetControl(rule);
    // Starts as true so that a step that never ran leaves it true and fails the caller's check
    // that the dialog was closed.
    still_open = true;
    // Queued before Show, which returns only when the dialog has ended. QVERIFY and QCOMPARE
    // return only from the function they stand in, so a failed check inside input ends input, not
    // the test.
    host.Then([&](qt::ModalView& view) {
      QVERIFY(view.isVisible());
      input(static_cast<DefineResizeView&>(view));
      // Read right after the input, so it tells whether the input itself ended the dialog.
      still_open = dialog.window.open;
    });
    dialog.Show(nullptr);
    QVERIFY(host.current() == nullptr);
  }

  std::shared_ptr<ResizeObjects> rules;
  std::shared_ptr<memory::InMemoryControl> text1;
  std::shared_ptr<ResizeObject> rule;
  qt::QtMessageBox messages;
  bool still_open = false;

 private slots:
  // Qt Test runs init before each test function and each data row, so changes to the rule never
  // carry over to the next.
  void init() { init_rule(); }

  // The start of a long name stays readable; the tooltip has all of it.
  void aLongControlNameIsCutAtItsEnd() {
    const std::string name = "txtTheCustomersPreferredDeliveryAddressLineTwo";
    // Replaces the fixture's rule with a second one on the same control, as Open shows whatever
    // rule points to.
    rule = rules->Add(kInternal, name, text1, lftFixed, topFixed, rtFixed, btFixed, 1000, 1000);
    Open([&](DefineResizeView& view) {
      const auto* label = view.findChild<QLabel*>("lblControlName");
      QVERIFY(label != nullptr);
      QVERIFY(label->text().startsWith("txtThe"));
      // One ellipsis character, not three dots.
      QVERIFY(label->text().endsWith(QChar(0x2026)));
      // Measured in the label's own font, with the ellipsis counted in, so the cut text fits as
      // drawn.
      QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
      QCOMPARE(label->toolTip(), QString::fromStdString(name));
    });
  }

  // Each axis pairs a resize action with a position, and a pick in one list limits the other. The
  // steps walk through those limits on both axes, and the values after Open show what OK stored.
  void pairsFollowThePicksAndOkWritesThem() {
    Open([](DefineResizeView& view) {
      QCOMPARE(view.windowTitle(), QString("Resize and Position Settings For Text1"));
      QComboBox* height = view.List("cmbHeightAction");
      QComboBox* top = view.List("cmbTopPosition");
      QComboBox* width = view.List("cmbWidthAction");
      QComboBox* left = view.List("cmbLeftPosition");
      QCOMPARE(Texts(*top), QStringList({"Fixed", "Position With Form", "Position % of Form"}));
      // A fixed height has no use for a minimum, so its box starts disabled.
      QVERIFY(view.Box("txtMinHeight")->isEnabled() == false);

      PickNext(height);  // Resize With Form
      QCOMPARE(height->currentText(), QString("Resize With Form"));
      QCOMPARE(top->currentText(), QString("Fixed"));
      // Resizing with the form takes the whole pair: the top stays Fixed and its list is locked.
      QVERIFY(!top->isEnabled());
      QVERIFY(view.Box("txtMinHeight")->isEnabled());
      QVERIFY(!view.Box("txtMinTop")->isEnabled());
      QVERIFY(view.List("cmbHeightPercentageAmount")->isHidden());

      PickFirst(height);  // Fixed frees the partner again
      QVERIFY(top->isEnabled());
      QCOMPARE(Texts(*top), QStringList({"Fixed", "Position With Form", "Position % of Form"}));

      PickLast(width);  // Resize % of Form
      QVERIFY(!view.List("cmbWidthPercentageAmount")->isHidden());
      // The percentage leaves the partner list enabled but takes out its with-form entry.
      QCOMPARE(Texts(*left), QStringList({"Fixed", "Position % of Form"}));
      // Two steps from the first entry reach 50%, stored below as the fraction 0.5.
      PickNext(view.List("cmbWidthPercentageAmount"));
      PickNext(view.List("cmbWidthPercentageAmount"));
      QCOMPARE(view.List("cmbWidthPercentageAmount")->currentText(), QString("50%"));

      PickLast(top);  // Position % of Form: the height list loses its with-form item
      QCOMPARE(Texts(*height), QStringList({"Fixed", "Resize % of Form"}));
      QVERIFY(!view.List("cmbTopPercentageAmount")->isHidden());
      QTest::keyClick(view.List("cmbTopPercentageAmount"), Qt::Key_End);  // 25%

      // Picks on the vertical axis must not disturb the horizontal one.
      QVERIFY(!view.List("cmbWidthPercentageAmount")->isHidden());
      Click(view.Button("cmdOK"));
    });
    QVERIFY(!still_open);
    QCOMPARE(rule->HeightResizeAction(), btFixed);
    QCOMPARE(rule->WidthResizeAction(), rtResizePercentageOfForm);
    QCOMPARE(rule->WidthPercentageAmount(), 0.5f);
    QCOMPARE(rule->TopPositionAction(), topPositionPercentageOfForm);
    QCOMPARE(rule->TopPercentageAmount(), 0.25f);
    QCOMPARE(rule->LeftPositionAction(), lftFixed);
    // The left list was never touched and the position is Fixed, yet OK writes its percentage too:
    // 1.0, where a newly added rule has 0.
    QCOMPARE(rule->LeftPercentageAmount(), 1.0f);
  }

  void keysGoThroughTheBoxFilters() {
    rule->SetHeightResizeAction(btResizeWithForm);
    rule->SetLeftPositionAction(lftPositionWithForm);
    Open([this](DefineResizeView& view) {
      QLineEdit* height = view.Box("txtMinHeight");
      Retype(height, "12a3");
      QCOMPARE(height->text(), QString("123"));
      // Keypad digits pass as characters; a sixth character does not fit.
      QTest::keyClick(height, Qt::Key_4, Qt::KeypadModifier);
      QTest::keyClicks(height, "5;6");
      QCOMPARE(height->text(), QString("12345"));
      // The arrows move the box's own caret, and Backspace and Delete work at it.
      QTest::keyClick(height, Qt::Key_Left);
      QTest::keyClick(height, Qt::Key_Backspace);
      QCOMPARE(height->text(), QString("1235"));
      QCOMPARE(height->cursorPosition(), 3);
      QTest::keyClick(height, Qt::Key_Home);
      QTest::keyClick(height, Qt::Key_Delete);
      QCOMPARE(height->text(), QString("235"));

      // The Left box has no filter: a letter goes in, and OK refuses the text, pointing at it.
      QLineEdit* left = view.Box("txtMinLeft");
      Retype(left, "7x");
      QCOMPARE(left->text(), QString("7x"));
      QString title;
      QMessageBox::Icon icon = QMessageBox::NoIcon;
      messages.Then([&](QMessageBox& box) {
        title = box.windowTitle();
        icon = box.icon();
        Click(box.button(QMessageBox::Ok));
      });
      Click(view.Button("cmdOK"));
      QCOMPARE(title, QString("Resize and Position Settings"));
      QCOMPARE(icon, QMessageBox::Warning);
      QVERIFY(view.isVisible());
      QCOMPARE(view.focusWidget(), static_cast<QWidget*>(left));
      QCOMPARE(rule->MinimumHeightTwips(), 1000);

      // Enter in a box presses the default button.
      Retype(left, "-40");
      QTest::keyClick(left, Qt::Key_Return);
    });
    QVERIFY(!still_open);
    // Typed in pixels, 15 twips each.
    QCOMPARE(rule->MinimumHeightTwips(), 235 * 15);
    QCOMPARE(rule->MinLeftTwips(), -40 * 15);
    QCOMPARE(rule->HeightResizeAction(), btResizeWithForm);
    QCOMPARE(rule->LeftPositionAction(), lftPositionWithForm);
  }

  void useCurrentFollowsTheBoxAndEscCancels() {
    Open([](DefineResizeView& view) {
      PickNext(view.List("cmbWidthAction"));
      Click(view.Check("chkUseCurrentWidth"));
      QCOMPARE(view.Box("txtMinWidth")->text(), QString("80"));
      QVERIFY(view.Check("chkUseCurrentWidth")->isChecked());
      QTest::keyClick(view.Box("txtMinWidth"), Qt::Key_Escape);
    });
    QVERIFY(!still_open);
    QCOMPARE(rule->WidthResizeAction(), rtFixed);
    QCOMPARE(rule->MinimumWidthTwips(), 1000);
    QCOMPARE(rule->UseCurrentWidth(), kFalse);

    Open([](DefineResizeView& view) {
      QLineEdit* width = view.Box("txtMinWidth");
      QCheckBox* current = view.Check("chkUseCurrentWidth");
      PickNext(view.List("cmbWidthAction"));
      Click(current);
      // Typing drops the tick; ticking again writes the control's width anew.
      QTest::keyClicks(width, "7");
      QCOMPARE(width->text(), QString("807"));
      QVERIFY(!current->isChecked());
      Click(current);
      QCOMPARE(width->text(), QString("80"));
      Click(view.Button("cmdOK"));
    });
    QVERIFY(!still_open);
    QCOMPARE(rule->WidthResizeAction(), rtResizeWithForm);
    QCOMPARE(rule->MinimumWidthTwips(), 1200);
    QCOMPARE(rule->UseCurrentWidth(), kTrue);
  }

  // The minimums in pixels, each converted once: one left alone keeps its twips (8300 shows as 553
  // and is stored back as 8300), one typed is stored as its pixels, and the units read "pixels.".
  void minimumsAreShownAndTypedInPixels() {
    rule->SetWidthResizeAction(rtResizeWithForm);
    rule->SetHeightResizeAction(btResizeWithForm);
    rule->SetMinimumWidthTwips(8300);
    rule->SetMinimumHeightTwips(3405);
    Open([](DefineResizeView& view) {
      QCOMPARE(view.Box("txtMinWidth")->text(), QString("553"));
      QCOMPARE(view.Box("txtMinHeight")->text(), QString("227"));
      QCOMPARE(view.findChild<QLabel*>("lblMinHeightTwips")->text(), QString("pixels."));
      // Changed and changed back to what it showed: still the twips it had.
      QTest::keyClick(view.Box("txtMinWidth"), Qt::Key_Backspace);
      QCOMPARE(view.Box("txtMinWidth")->text(), QString("55"));
      QTest::keyClicks(view.Box("txtMinWidth"), "3");
      Retype(view.Box("txtMinHeight"), "230");
      Click(view.Button("cmdOK"));
    });
    QVERIFY(!still_open);
    QCOMPARE(rule->MinimumWidthTwips(), 8300);
    QCOMPARE(rule->MinimumHeightTwips(), 3450);
    QCOMPARE(rule->MinTopTwips(), 1000);
  }

  // Qt Test calls this for the rows of the test with the same name. A row carries only an index,
  // and the test fetches its case from CaretCases again, so that function must return the same
  // order on each call.
  void caretCasesMatchTheHeadlessBox_data() {
    QTest::addColumn<int>("index");
    const auto cases = test_support::CaretCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
      QTest::newRow(cases[i].name.c_str()) << static_cast<int>(i);
    }
  }

  // The same keys as the headless dialog's caret cases, pressed on the real line edit.
  void caretCasesMatchTheHeadlessBox() {
    QFETCH(int, index);
    const test_support::CaretCase caret_case = test_support::CaretCases()[index];
    rule->SetWidthResizeAction(rtResizeWithForm);
    rule->SetHeightResizeAction(btResizeWithForm);
    // Shown in pixels as the headless box holds it in twips.
    rule->SetMinimumWidthTwips(test_support::kLoadedMinimumWidth * 15);
    Open([&](DefineResizeView& view) {
      QLineEdit* width = view.Box("txtMinWidth");
      QTest::mouseClick(width, Qt::LeftButton);
      QCOMPARE(view.focusWidget(), static_cast<QWidget*>(width));
      for (const test_support::Stroke& stroke : caret_case.strokes) {
        switch (stroke.kind) {
          case test_support::Stroke::Kind::kType:
            QTest::keyClicks(width, QString::fromStdString(stroke.text));
            break;
          case test_support::Stroke::Kind::kKey:
            QTest::keyClick(width, QtKeyOf(stroke.key_code));
            break;
          case test_support::Stroke::Kind::kFocusAwayAndBack:
            QTest::mouseClick(view.Box("txtMinHeight"), Qt::LeftButton);
            QCOMPARE(view.focusWidget(), static_cast<QWidget*>(view.Box("txtMinHeight")));
            QTest::mouseClick(width, Qt::LeftButton);
            QCOMPARE(view.focusWidget(), static_cast<QWidget*>(width));
            break;
        }
      }
      QCOMPARE(width->text(), QString::fromStdString(caret_case.text));
      QCOMPARE(width->cursorPosition(), static_cast<int>(caret_case.caret));
    });
  }
};

// Runs all slots and data rows on one suite object; the result is 0 when every one passed.
int RunDefineResizeViewTests(int argc, char** argv) {
  DefineResizeViewTest suite;
  return QTest::qExec(&suite, argc, argv);
}

}  // namespace fitwell::qt_test

#include "DefineResizeViewTest.moc"
