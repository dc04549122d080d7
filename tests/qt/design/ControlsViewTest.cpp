// The Controls page through its Qt view: the lines, ticks on the tree widget's items, the two
// buttons with their confirmations, Apply, and the definition dialog opened by a double-click.

#include <fitwell/control/Fitwell.h>
#include <fitwell/design/Controls.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/qt/design/ControlsView.h>
#include <fitwell/qt/design/DefineResizeView.h>
#include <fitwell/qt/design/QtMessageBox.h>
#include <fitwell/qt/design/QtModalHost.h>

#include "Suites.h"
#include "ViewTestSupport.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace fitwell::qt_test {

using memory::Geometry;
using memory::InMemoryControl;

// Form1 at design time with a text box, a member of a control array and the control's own site;
// the page's view shows its control.
struct PageBench {
  // The members are in place before SelectionChanged, and Refresh follows it to bring the view up
  // to the page. A test that adds members later has to repeat both calls.
  PageBench() {
    container.set_user_mode(false);
    auto& members = container.members();
    members.push_back(std::make_shared<memory::InMemoryForm>("Form1", 9000, 6000));
    members.push_back(std::make_shared<InMemoryControl>("TextBox", "Text1", std::nullopt,
                                                        Geometry{120, 240, 2000, 300}));
    // The index 2 makes this a control array member: its line reads "cmdGo(2)", while its rule's
    // key is "cmdGo.2".
    members.push_back(std::make_shared<InMemoryControl>("CommandButton", "cmdGo", 2,
                                                        Geometry{120, 900, 1200, 400}));
    members.push_back(std::make_shared<InMemoryControl>("Fitwell", "Fitwell1"));
    control.InitProperties();
    host.Serve(page);
    host.SetOwnerWidget(page.window, &view);
    Fitwell* selected[] = {&control};
    page.SelectionChanged(selected);
    view.Refresh();
    view.show();
  }
  QTreeWidgetItem* Line(int row) const { return view.list().topLevelItem(row); }
  // Refers to the rule the control holds, so edits through it are real. It is valid only as long
  // as that rule is held, and a key without a rule raises.
  ResizeObject& Rule(const char* key) { return *control.ResizeObjects()->Item(key); }

  // The order of these fields matters: each object is built from ones declared above it, and
  // destruction runs in reverse, so the view goes before the page and the page before the host and
  // messages.
  memory::InMemoryContainer container;
  Fitwell control{container};
  qt::QtMessageBox messages;
  qt::QtModalHost host{messages};
  design::Controls page{host, messages};
  qt::ControlsView view{page, messages};
};

class ControlsViewTest : public QObject {
  Q_OBJECT

 private slots:
  void linesShowTheRules() {
    PageBench bench;
    QTreeWidget& list = bench.view.list();
    QCOMPARE(list.columnCount(), 5);
    QCOMPARE(list.headerItem()->text(0), QString("Controls To Resize"));
    QCOMPARE(list.headerItem()->text(4), QString("Width"));
    QCOMPARE(list.columnWidth(0), 133);  // 2000 twips at 15 twips a pixel
    // Four members give two lines: the form and the control's own site have none.
    QCOMPARE(list.topLevelItemCount(), 2);
    QCOMPARE(bench.Line(1)->text(0), QString("cmdGo(2)"));
    QCOMPARE(bench.Line(0)->checkState(0), Qt::Checked);
    QVERIFY(!bench.view.apply().isEnabled());
  }

  void ticksAndButtonsReachTheRulesOnlyOnApply() {
    PageBench bench;
    QSignalSpy applied(&bench.view, &qt::ControlsView::applied);
    bench.Line(0)->setCheckState(0, Qt::Unchecked);
    // The tick is held by the page for now; the rule stays active until Apply.
    QCOMPARE(bench.Rule("Text1").Active(), kTrue);
    QVERIFY(bench.view.apply().isEnabled());

    // Cancelling the confirmation changes nothing; OK ticks every line.
    QString asked;
    // Set up before the click, because the confirmation opens and must be answered during it.
    bench.messages.Then([&](QMessageBox& box) {
      asked = box.windowTitle();
      Click(box.button(QMessageBox::Cancel));
    });
    Click(&bench.view.check_all());
    QCOMPARE(asked, QString("Conform Control Activation"));
    QCOMPARE(bench.Line(0)->checkState(0), Qt::Unchecked);
    bench.messages.Then([](QMessageBox& box) { Click(box.button(QMessageBox::Ok)); });
    Click(&bench.view.uncheck_all());
    QCOMPARE(bench.Line(1)->checkState(0), Qt::Unchecked);
    bench.Line(0)->setCheckState(0, Qt::Checked);

    // Clears what the setup and earlier steps may have counted, so the 1 expected below belongs to
    // Apply alone.
    bench.container.reset_property_changed_count();
    Click(&bench.view.apply());
    QCOMPARE(applied.count(), 1);
    QCOMPARE(bench.Rule("Text1").Active(), kTrue);
    QCOMPARE(bench.Rule("cmdGo.2").Active(), kFalse);
    QCOMPARE(bench.container.property_changed_count(), 1);
  }

  void doubleClickOpensTheDialogForTheLine() {
    PageBench bench;
    QString caption;
    bench.host.Then([&](qt::ModalView& view) {
      auto& dialog = static_cast<qt::DefineResizeView&>(view);
      caption = dialog.windowTitle();
      // The parent comes from the SetOwnerWidget call in the bench.
      QCOMPARE(dialog.parentWidget(), static_cast<QWidget*>(&bench.view));
      PickNext(dialog.List("cmbTopPosition"));
      Click(dialog.Button("cmdOK"));
    });
    QTreeWidget& list = bench.view.list();
    // visualItemRect gives viewport coordinates, so the double-click goes to the viewport and not
    // to the list itself.
    const QPoint at = list.visualItemRect(bench.Line(1)).center();
    DoubleClick(list.viewport(), at);
    QCOMPARE(caption, QString("Resize and Position Settings For cmdGo(2)"));
    // OK in the dialog writes the rule without Apply, unlike a tick, and the page still counts as
    // changed.
    QCOMPARE(bench.Rule("cmdGo.2").TopPositionAction(), topPositionWithForm);
    QCOMPARE(bench.Line(1)->text(1), QString("Relative to Form"));
    QVERIFY(bench.Line(1)->isSelected());
    QVERIFY(bench.page.Changed());
    QVERIFY(bench.host.current() == nullptr);
  }

  void suggestFillsTheRulesAndAsksBeforeReplacingEditedOnes() {
    PageBench bench;
    // Suggest is disabled while the view has no source of members, which ShowPreview gives it
    // below.
    QVERIFY(!bench.view.suggest().isEnabled());
    // Builds a new span on each call. The push_backs below may move the vector's storage, which
    // would leave a span taken once pointing at freed memory.
    const qt::PreviewMembers members = [&] {
      return std::span<const std::shared_ptr<Member>>(bench.container.members());
    };
    bench.view.ShowPreview(members);
    // A list spanning the form's width grows with it; the button at its bottom right keeps its
    // distance.
    bench.container.members().push_back(std::make_shared<InMemoryControl>(
        "ListBox", "lstItems", std::nullopt, Geometry{120, 1500, 8760, 3300}));
    bench.container.members().push_back(std::make_shared<InMemoryControl>(
        "CommandButton", "cmdOK", std::nullopt, Geometry{7600, 5000, 1200, 400}));
    // Lets the page pick up the two controls added since the bench was built.
    Fitwell* selected[] = {&bench.control};
    bench.page.SelectionChanged(selected);
    bench.view.Refresh();
    // Moves one rule away from its fixed default, which makes it the one edited rule the question
    // counts.
    bench.Rule("cmdGo.2").SetHeightResizeAction(btResizeWithForm);
    QSignalSpy suggested(&bench.view, &qt::ControlsView::suggested);

    // Cancel keeps the edited rule and suggests the others.
    QString asked;
    bench.messages.Then([&](QMessageBox& box) {
      asked = box.text();
      Click(box.button(QMessageBox::Cancel));
    });
    Click(&bench.view.suggest());
    QVERIFY(asked.startsWith("1 of the rules"));
    QCOMPARE(suggested.count(), 1);
    // The list runs from 120 to 8880 on a form 9000 wide, a margin of 120 on both sides. The
    // button ends at 8800 by 5400, which leaves 200 to the right edge and 600 to the bottom.
    QCOMPARE(bench.Rule("lstItems").WidthResizeAction(), rtResizeWithForm);
    QCOMPARE(bench.Rule("cmdOK").LeftPositionAction(), lftPositionWithForm);
    QCOMPARE(bench.Rule("cmdOK").TopPositionAction(), topPositionWithForm);
    QCOMPARE(bench.Rule("cmdGo.2").HeightResizeAction(), btResizeWithForm);
    QCOMPARE(bench.view.Line("lstItems")->text(4), QString("Resize with Form"));
    QVERIFY(bench.view.apply().isEnabled());
    // The suggestion also sets the form's limits: a minimum width below the design width of 9000,
    // enforced, in place of the current size.
    QCOMPARE(bench.control.UseCurrentFormSizeAsMin(), kFalse);
    QVERIFY(bench.control.MinFormSizeX() < 9000);
    QCOMPARE(bench.control.EnforceFormSize(), kTrue);

    // OK replaces it too: a button keeps its size.
    bench.messages.Then([](QMessageBox& box) { Click(box.button(QMessageBox::Ok)); });
    // The rule for cmdGo is still an edited one after the Cancel, so the question comes again.
    Click(&bench.view.suggest());
    QCOMPARE(bench.Rule("cmdGo.2").HeightResizeAction(), btFixed);
    // Both answers end in a suggestion, so the signal has fired once for Cancel and once for OK.
    QCOMPARE(suggested.count(), 2);
  }
};

int RunControlsViewTests(int argc, char** argv) {
  ControlsViewTest suite;
  return QTest::qExec(&suite, argc, argv);
}

}  // namespace fitwell::qt_test

#include "ControlsViewTest.moc"
