// FitwellWidget on the forms Qt programs build: every shape of form, attached at every moment,
// lays its widgets out exactly as their rules say, in pixels; and the Qt-style surface.

#include <fitwell/host/Failure.h>
#include <fitwell/qt/Attach.h>
#include <fitwell/qt/FitwellWidget.h>
#include <fitwell/qt/UiLoader.h>
#include <fitwell/qt/host/QtWindowSystem.h>
#include <fitwell/sizelimit/Globals.h>

#include <QBuffer>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "ui_limits-form.h"

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace fitwell::qt {

namespace {

using Axis = FitwellRule::Axis;
using Action = FitwellRule::Action;

// What the three arranged widgets sit in. For the first two the holder is the window itself; for
// the others it is a widget inside the window, so the control has to follow a window that is not
// its parent.
enum class Shape { Widget, Dialog, MainWindow, GroupBox, TabPage, ScrollArea };
// When the control is placed relative to the window being shown. AfterHideAndShow places it on a
// hidden window that has already been on screen, unlike BeforeShow, where the window has never
// been shown.
enum class Moment { BeforeShow, AfterShow, AfterHideAndShow, InShowEvent };

// A form of the shape with three widgets to arrange, placed in the shape's holder: txtName widens
// with the form, cmdOK keeps to its bottom right corner, lstItems takes half of the change in width
// and all of it in height. The holder and Qt's own inner widgets must stay as they are.
struct TestForm {
  // Owns the whole form: every other pointer here is to the window itself or to a descendant that
  // Qt deletes with it, so none may be used once the window is gone.
  std::unique_ptr<QWidget> window;
  QWidget* holder = nullptr;
  QLineEdit* name = nullptr;
  QPushButton* ok = nullptr;
  // The initial places are given to these three before any rule exists, so a rule's starting point
  // is the geometry that MakeForm sets.
  QListWidget* items = nullptr;
  // The widgets a rule is expected for, besides the three.
  std::set<QString> also_ruled;
};

// Builds the shape's window and holder first and then fills the holder the same way for every
// shape, so that one set of expected geometries serves them all. The window is returned unshown
// and without a control; Attach decides when each of those happens.
TestForm MakeForm(Shape shape) {
  TestForm form;
  switch (shape) {
    case Shape::Widget:
      form.window = std::make_unique<QWidget>();
      form.holder = form.window.get();
      break;
    case Shape::Dialog:
      form.window = std::make_unique<QDialog>();
      form.holder = form.window.get();
      break;
    case Shape::MainWindow: {
      auto main = std::make_unique<QMainWindow>();
      main->menuBar()->addMenu(QStringLiteral("&File"));
      main->statusBar()->showMessage(QStringLiteral("Ready"));
      // The main window's own layout sizes the central widget, so this holder changes with the
      // window without any rule. That is why neither its name nor a fixed geometry is expected for
      // it later.
      form.holder = new QWidget(main.get());
      form.holder->setObjectName("centralwidget");
      main->setCentralWidget(form.holder);
      form.window = std::move(main);
      break;
    }
    case Shape::GroupBox: {
      form.window = std::make_unique<QWidget>();
      auto* box = new QGroupBox(QStringLiteral("Details"), form.window.get());
      box->setObjectName("fraDetails");
      // Larger than the 300 by 200 window on purpose of the check: the box keeps this size while
      // the window changes, so the widgets inside can follow only the window's change, not their
      // parent's.
      box->setGeometry(4, 4, 500, 400);
      form.holder = box;
      form.also_ruled = {"fraDetails"};
      break;
    }
    case Shape::TabPage: {
      form.window = std::make_unique<QWidget>();
      auto* tabs = new QTabWidget(form.window.get());
      tabs->setObjectName("tabMain");
      tabs->setGeometry(4, 4, 500, 400);
      form.holder = new QWidget();
      form.holder->setObjectName("pageGeneral");
      tabs->addTab(form.holder, QStringLiteral("General"));
      tabs->addTab(new QWidget(), QStringLiteral("Other"));
      // Only the tab widget is expected to have a rule. Its pages, its tab bar and the stack that
      // Qt creates to hold the pages are placed by the tab widget itself, and a rule for one of
      // them would make the sets differ.
      form.also_ruled = {"tabMain"};
      break;
    }
    case Shape::ScrollArea: {
      form.window = std::make_unique<QWidget>();
      auto* scroll = new QScrollArea(form.window.get());
      scroll->setObjectName("scrMain");
      scroll->setGeometry(4, 4, 250, 150);
      form.holder = new QWidget();
      form.holder->setObjectName("contents");
      // The contents exceed the 250 by 150 scroll area, and the area does not resize its widget
      // unless told to, so the contents keep 600 by 500 throughout.
      form.holder->resize(600, 500);
      scroll->setWidget(form.holder);
      form.also_ruled = {"scrMain"};
      break;
    }
  }
  form.window->setObjectName("frmShape");
  // Set last because the cases above leave the window at a default size. This is the design size
  // that all the rules count from.
  form.window->resize(300, 200);
  form.name = new QLineEdit(form.holder);
  form.name->setObjectName("txtName");
  form.name->setGeometry(10, 10, 120, 24);
  form.ok = new QPushButton(QStringLiteral("OK"), form.holder);
  form.ok->setObjectName("cmdOK");
  form.ok->setGeometry(200, 150, 80, 26);
  form.items = new QListWidget(form.holder);
  form.items->setObjectName("lstItems");
  form.items->setGeometry(10, 40, 100, 90);
  // A composite widget: its own line edit and buttons are no members.
  auto* count = new QSpinBox(form.holder);
  count->setObjectName("spnCount");
  count->setGeometry(140, 10, 50, 24);
  // The spin box is one member to the rules. Were its inner line edit given a rule too, that
  // widget's name would turn up in the collected set and fail the comparison.
  form.also_ruled.insert("spnCount");
  // A widget a layout places is not the rules' to move.
  auto* laid = new QWidget(form.holder);
  laid->setObjectName("pnlLaidOut");
  laid->setGeometry(140, 40, 50, 50);
  auto* layout = new QVBoxLayout(laid);
  auto* inner = new QPushButton(QStringLiteral("Laid out"), laid);
  inner->setObjectName("cmdLaidOut");
  layout->addWidget(inner);
  // The panel is placed by hand and so is expected to have a rule, while cmdLaidOut is left out
  // because the layout would undo whatever a rule wrote to it.
  form.also_ruled.insert("pnlLaidOut");
  return form;
}

// Sets only the axes that should move and leaves the rest as a new control has them. If the window
// grows by 100 by 60, txtName gets 100 wider, cmdOK moves by (100, 60), and lstItems gets 50 wider
// and 60 taller. A failed check here records the failure and returns from this helper only, so the
// caller still runs on.
void SetRules(FitwellWidget& fitwell, const TestForm& form) {
  FitwellRule name = fitwell.rule(form.name);
  QVERIFY(name);
  name.setAction(Axis::Width, Action::FollowChange);
  FitwellRule ok = fitwell.rule(form.ok);
  QVERIFY(ok);
  ok.setAction(Axis::Left, Action::FollowChange);
  ok.setAction(Axis::Top, Action::FollowChange);
  // Found by name where the other two are found by widget, so that both lookups are exercised.
  FitwellRule items = fitwell.rule(QStringLiteral("lstItems"));
  QVERIFY(items);
  items.setAction(Axis::Width, Action::FollowFraction);
  items.setFraction(Axis::Width, 0.5);
  items.setAction(Axis::Height, Action::FollowChange);
}

// Places Fitwell on the form at one of the ways a program can, with its rules and then what also
// does to it; null when the window is never shown on screen.
FitwellWidget* Attach(TestForm& form, Moment moment,
                      const std::function<void(FitwellWidget&)>& also = {}) {
  QWidget& window = *form.window;
  FitwellWidget* fitwell = nullptr;
  const auto attach = [&] {
    // The parent is the holder, not the window, so for a group box, tab page or scroll area the
    // control has to find the window above it. As a child of the holder it is deleted with the
    // form.
    fitwell = new FitwellWidget(form.holder);
    SetRules(*fitwell, form);
    if (also) also(*fitwell);
  };
  switch (moment) {
    case Moment::BeforeShow:
      attach();
      window.show();
      break;
    case Moment::AfterShow:
      window.show();
      if (!QTest::qWaitForWindowExposed(&window)) return nullptr;
      attach();
      break;
    case Moment::AfterHideAndShow:
      window.show();
      if (!QTest::qWaitForWindowExposed(&window)) return nullptr;
      // Hiding keeps the native window that the first show created, so the control meets a window
      // that exists but is not visible.
      window.hide();
      attach();
      window.show();
      break;
    case Moment::InShowEvent: {
      // A filter sees the show event as the form's showEvent does.
      struct OnShow : QObject {
        std::function<void()> run;
        bool eventFilter(QObject*, QEvent* event) override {
          // The function is taken out of run before it is called, so a second show event, even one
          // sent while attach is still running, finds run empty and does not place a second
          // control. Returning false lets the window handle the event as usual.
          if (event->type() == QEvent::Show && run) std::exchange(run, nullptr)();
          return false;
        }
      } on_show;
      on_show.run = attach;
      window.installEventFilter(&on_show);
      // Qt sends the show event from within show, so attach has run and fitwell is set when this
      // call returns. The filter can therefore be removed at once, and the locals that attach
      // refers to are still alive when it runs.
      window.show();
      window.removeEventFilter(&on_show);
      break;
    }
  }
  // Needed for the cases that show the window last; for those that have already waited it costs
  // little. The events run afterwards let posted work finish before a test reads any geometry.
  if (!QTest::qWaitForWindowExposed(&window)) return nullptr;
  QCoreApplication::processEvents();
  return fitwell;
}

// Gathers names from every depth below root, though not root itself. A ruled widget without a name
// would add an empty string, so Qt's unnamed inner widgets cannot slip through an exact comparison
// of the sets.
void CollectRuled(const FitwellWidget& fitwell, QWidget& root, std::set<QString>& ruled) {
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if (fitwell.rule(widget)) ruled.insert(widget->objectName());
  }
}

}  // namespace

class FitwellWidgetTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this after each data row as well as after each plain test, so no window left in
  // the table by one row is seen by the next.
  void cleanup() { Globals::DropWindowTable(); }

  void everyShapeAttachedAtAnyMomentFollowsItsRules_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<Moment>("moment");
    const std::pair<const char*, Shape> shapes[] = {
        {"QWidget", Shape::Widget},          {"QDialog", Shape::Dialog},
        {"QMainWindow", Shape::MainWindow},  {"QGroupBox", Shape::GroupBox},
        {"QTabWidget page", Shape::TabPage}, {"QScrollArea contents", Shape::ScrollArea}};
    const std::pair<const char*, Moment> moments[] = {
        {"before show", Moment::BeforeShow},
        {"after show", Moment::AfterShow},
        {"after hide and show", Moment::AfterHideAndShow},
        {"in showEvent", Moment::InShowEvent}};
    // Six shapes by four moments give 24 rows, named like "QDialog, after show", so a failure
    // tells which pairing broke.
    for (const auto& [shape_name, shape] : shapes) {
      for (const auto& [moment_name, moment] : moments) {
        QTest::addRow("%s, %s", shape_name, moment_name) << shape << moment;
      }
    }
  }

  void everyShapeAttachedAtAnyMomentFollowsItsRules() {
    QFETCH(Shape, shape);
    QFETCH(Moment, moment);
    TestForm form = MakeForm(shape);
    QWidget& window = *form.window;
    FitwellWidget* fitwell = Attach(form, moment);
    QVERIFY(fitwell != nullptr);
    QVERIFY(fitwell->isHidden());

    // Exactly the widgets a developer placed have rules.
    std::set<QString> ruled;
    CollectRuled(*fitwell, window, ruled);
    std::set<QString> expected = form.also_ruled;
    expected.insert({"txtName", "cmdOK", "lstItems"});
    // Equality catches both directions: a placed widget that got no rule, and an inner or laid out
    // widget that got one.
    QCOMPARE(ruled, expected);

    // Read after the window is on screen, so that anything the platform or a layout settled while
    // showing is part of the starting point and not mistaken for the rules' work.
    const QSize design = window.size();
    const QRect name = form.name->geometry();
    const QRect ok = form.ok->geometry();
    const QRect items = form.items->geometry();
    const QRect holder = form.holder->geometry();
    // Both changes are counted from the design size, so the second step shrinks the window by 60
    // by 40 while staying above the size a new control holds it to. Both widths are even, which
    // keeps half of them a whole number of pixels: 50 and 20.
    for (const QSize change : {QSize(100, 60), QSize(40, 20)}) {
      window.resize(design + change);
      QCoreApplication::processEvents();
      // Confirms that the window took the size asked for. Otherwise the geometries below would be
      // compared against a change that never happened.
      QCOMPARE(window.size(), design + change);
      const int dx = change.width();
      const int dy = change.height();
      // For the change of 100 by 60, txtName goes from 120 to 220 wide, cmdOK from (200, 150) to
      // (300, 210), and lstItems from 100 by 90 to 150 by 150.
      QCOMPARE(form.name->geometry(), name.adjusted(0, 0, dx, 0));
      QCOMPARE(form.ok->geometry(), ok.translated(dx, dy));
      QCOMPARE(form.items->geometry(), items.adjusted(0, 0, dx / 2, dy));
      // In the three shapes left out here the holder is the window or its central widget and must
      // change size. In the others it has to stay exactly where it was, since only the widgets
      // inside it were given moving rules.
      if (shape != Shape::Widget && shape != Shape::Dialog && shape != Shape::MainWindow) {
        QCOMPARE(form.holder->geometry(), holder);
      }
    }
    // Attaching made nothing inside the window native.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
      // Asking a child widget for its window handle would turn it into a native window, along with
      // its ancestors. Widgets that are windows in their own right, such as the menu, are skipped
      // because they have a native window anyway.
      if (!widget->isWindow())
        QVERIFY2(!widget->testAttribute(Qt::WA_NativeWindow), qPrintable(widget->objectName()));
    }
  }

  void aFormOutsideItsLimitsIsResizedIntoThemFromItsOwnSize_data() {
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    const std::pair<const char*, Moment> moments[] = {
        {"before show", Moment::BeforeShow},
        {"after show", Moment::AfterShow},
        {"after hide and show", Moment::AfterHideAndShow},
        {"in showEvent", Moment::InShowEvent}};
    for (const auto& [moment_name, moment] : moments) {
      // The form is made 300 by 200, so a maximum of 240 by 170 forces it to shrink and, in the
      // other row, a minimum of 360 by 240 forces it to grow. Each pair of limits lies on one side
      // of the form in both directions.
      QTest::addRow("larger than its maximum, %s", moment_name)
          << moment << QSize(100, 100) << QSize(240, 170);
      QTest::addRow("smaller than its minimum, %s", moment_name)
          << moment << QSize(360, 240) << QSize(700, 500);
    }
  }

  // The rules start from the size the form was made with, and the limits then resize it, so that
  // cmdOK keeps to the corner rather than being cut off with it.
  void aFormOutsideItsLimitsIsResizedIntoThemFromItsOwnSize() {
    QFETCH(Moment, moment);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    TestForm form = MakeForm(Shape::Widget);
    QWidget& window = *form.window;
    // Taken before Attach, unlike in the test above: by the time Attach returns the limits may
    // already have resized the window, and the original places would be lost.
    const QSize design = window.size();
    const QRect name = form.name->geometry();
    const QRect ok = form.ok->geometry();
    const QRect items = form.items->geometry();
    FitwellWidget* fitwell = Attach(form, moment, [&](FitwellWidget& attached) {
      // Without minimums, so that the widgets follow the form as it shrinks too.
      for (const QWidget* widget :
           {static_cast<QWidget*>(form.name), static_cast<QWidget*>(form.ok),
            static_cast<QWidget*>(form.items)}) {
        FitwellRule rule = attached.rule(widget);
        for (const Axis axis : {Axis::Left, Axis::Top, Axis::Width, Axis::Height}) {
          rule.setMinimumFollowsWidget(axis, false);
          rule.setMinimum(axis, 0);
        }
      }
      // The limits go in after the rules and their minimums, so the resize they cause already
      // finds rules that let each widget shrink.
      attached.setMinimumFormSize(minimum);
      attached.setMaximumFormSize(maximum);
      // Loaded again from its settings, as a form compiled from a .ui loads it, and with the
      // events a program's loop may run before the form shows.
      attached.setSettings(attached.settings());
      QCoreApplication::sendPostedEvents();
    });
    QVERIFY(fitwell != nullptr);
    QCoreApplication::processEvents();

    // Comparing widths is enough to tell the two kinds of row apart. The limits are outer sizes,
    // so the frame is taken off to get the size Qt reports: with no frame, the larger form ends at
    // 240 by 170, which makes dx -60 and dy -30.
    const QSize held = (minimum.width() > design.width() ? minimum : maximum) - FrameExtra(window);
    QCOMPARE(window.size(), held);
    const int dx = held.width() - design.width();
    const int dy = held.height() - design.height();
    // With those numbers txtName shrinks from 120 to 60 wide, cmdOK moves from (200, 150) to (140,
    // 120), and lstItems goes from 100 by 90 to 70 by 60.
    QCOMPARE(form.name->geometry(), name.adjusted(0, 0, dx, 0));
    QCOMPARE(form.ok->geometry(), ok.translated(dx, dy));
    QCOMPARE(form.items->geometry(), items.adjusted(0, 0, dx / 2, dy));
  }

  void aWidgetWithoutAUsableNameGetsNoRuleAndOneWarning() {
    QWidget window;
    window.setObjectName("frmNames");
    window.resize(300, 200);
    auto* first = new QLineEdit(&window);
    first->setObjectName("txtName");
    first->setGeometry(10, 10, 100, 20);
    auto* twin = new QLineEdit(&window);
    twin->setObjectName("TXTNAME");  // names compare without regard to case
    twin->setGeometry(10, 40, 100, 20);
    auto* unnamed = new QLineEdit(&window);
    unnamed->setGeometry(10, 70, 100, 20);

    // Static because a Qt message handler is a plain function pointer: the lambda can capture
    // nothing, but it can reach a static. The list outlives the call, so it is cleared first.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
          if (type == QtWarningMsg && message.startsWith("fitwell:")) warnings << message;
        });
    auto* fitwell = new FitwellWidget(&window);
    fitwell->rule(first).setAction(Axis::Width, Action::FollowChange);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(340, 200);
    QCoreApplication::processEvents();
    // Goes through the members once more while the handler still listens, so a repeated warning
    // would push the count past two.
    fitwell->syncRules();
    qInstallMessageHandler(previous);

    QCOMPARE(first->width(), 140);
    // The twin is looked up by widget. Although its name equals the first one's apart from case,
    // the lookup must not hand back the first widget's rule.
    QVERIFY(!fitwell->rule(twin) && !fitwell->rule(unnamed));
    QCOMPARE(twin->geometry(), QRect(10, 40, 100, 20));
    QCOMPARE(unnamed->geometry(), QRect(10, 70, 100, 20));
    // One warning each, however often the members are listed.
    QCOMPARE(warnings.size(), 2);
    QVERIFY(warnings.filter("TXTNAME (QLineEdit) on frmNames has the name of a widget").size() ==
            1);
    // A plain string filter matches substrings literally, so the parentheses need no escaping. An
    // unnamed widget is told apart by its class and position.
    QVERIFY(warnings.filter("the QLineEdit at (10, 70) on frmNames has no objectName").size() == 1);
  }

  void widgetsThatJoinOrLeaveGetOrLoseTheirRulesAfterTheEvent() {
    QWidget window;
    window.setObjectName("frmGrowing");
    window.resize(300, 200);
    auto* fitwell = new FitwellWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* box = new QGroupBox(&window);
    box->setObjectName("fraLater");
    box->setGeometry(10, 10, 200, 100);
    auto* later = new QLineEdit(box);
    later->setObjectName("txtLater");
    later->setGeometry(5, 20, 50, 20);
    // Qt tells a parent about a new child while the child is still being constructed, before it
    // has its objectName. The rule can therefore come only once events run, when the name and the
    // geometry are set.
    QVERIFY(!fitwell->rule(later));
    QCoreApplication::processEvents();
    FitwellRule rule = fitwell->rule(later);
    QVERIFY(rule);
    QCOMPARE(rule.name(), QString("txtLater"));
    rule.setAction(Axis::Left, Action::FollowChange);
    window.resize(330, 200);
    QCoreApplication::processEvents();
    // The window grew by 30, so the box's child moves from 5 to 35. Neither widget was ever shown,
    // as children added to a visible parent stay hidden until asked, so hidden widgets have to
    // follow as well.
    QCOMPARE(later->x(), 35);

    delete box;
    QCoreApplication::processEvents();
    // Looked up by name because deleting the box deleted the line edit too, and both pointers are
    // dangling from there on.
    QVERIFY(!fitwell->rule(QStringLiteral("txtLater")));
    QVERIFY(!fitwell->rule(QStringLiteral("fraLater")));
  }

  // A membership change away from the design size keeps the rules and the starting point: back at
  // the design size every widget is at its design place, and half of the next change is exactly
  // half again; a renamed widget keeps its rule under its new name.
  void membershipChangesAwayFromTheDesignSizeKeepTheRules_data() {
    QTest::addColumn<QString>("change");
    for (const char* change : {"syncRules", "rename and syncRules", "a widget joins"}) {
      QTest::newRow(change) << QString(change);
    }
  }

  void membershipChangesAwayFromTheDesignSizeKeepTheRules() {
    QFETCH(QString, change);
    QWidget window;
    window.setObjectName("frmOrders");
    window.resize(600, 400);
    auto* orders = new QScrollArea(&window);
    orders->setObjectName("scrOrders");
    orders->setGeometry(10, 10, 400, 300);
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setObjectName("cmdOK");
    ok->setGeometry(500, 360, 80, 26);
    auto* fitwell = new FitwellWidget(&window);
    FitwellRule scroll = fitwell->rule(orders);
    scroll.setAction(Axis::Width, Action::FollowFraction);
    scroll.setFraction(Axis::Width, 0.5);
    scroll.setAction(Axis::Height, Action::FollowChange);
    FitwellRule button = fitwell->rule(ok);
    button.setAction(Axis::Left, Action::FollowChange);
    button.setAction(Axis::Top, Action::FollowChange);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const QSize design = window.size();
    const QSize away = design + QSize(160, 60);
    window.resize(away);
    QCoreApplication::processEvents();
    // With the window 160 wider and 60 taller, the scroll area takes 160 / 2 = 80 in width, so 400
    // becomes 480, and all 60 in height. The button moves from (500, 360) to (660, 420).
    QCOMPARE(orders->geometry(), QRect(10, 10, 480, 360));
    QCOMPARE(ok->geometry(), QRect(660, 420, 80, 26));

    QLineEdit* joined = nullptr;
    if (change == "a widget joins") {
      joined = new QLineEdit(&window);
      joined->setObjectName("txtNote");
      // Lies below the 400 pixel design height and is visible only at the larger size. Its new
      // rule is fixed, so it has to stay here even when the window shrinks back past it.
      joined->setGeometry(10, 420, 100, 20);
      QCoreApplication::processEvents();
      QVERIFY(fitwell->rule(joined));
    } else {
      if (change == "rename and syncRules") ok->setObjectName("cmdAccept");
      fitwell->syncRules();
    }
    const FitwellRule kept = fitwell->rule(ok);
    QCOMPARE(kept.name(), ok->objectName());
    QCOMPARE(kept.action(Axis::Left), Action::FollowChange);
    // The quotes make the match cover the whole name as it is stored, so the saved text must have
    // taken up the new name and not just the live rule.
    QVERIFY(fitwell->settings().contains(QString("\"%1\"").arg(ok->objectName())));

    window.resize(design);
    QCoreApplication::processEvents();
    QCOMPARE(window.size(), design);
    QCOMPARE(orders->geometry(), QRect(10, 10, 400, 300));
    QCOMPARE(ok->geometry(), QRect(500, 360, 80, 26));
    if (joined != nullptr) QCOMPARE(joined->geometry(), QRect(10, 420, 100, 20));
    window.resize(away);
    QCoreApplication::processEvents();
    // The second trip away must give the same numbers as the first. A starting point moved by the
    // membership change, or rounding carried over from the way back, could show here.
    QCOMPARE(orders->geometry(), QRect(10, 10, 480, 360));
    QCOMPARE(ok->geometry(), QRect(660, 420, 80, 26));
  }

  void settingsCarryTheRulesAndRefusedSettingsPlaceANewControl() {
    QWidget window;
    window.setObjectName("frmSettings");
    window.resize(300, 200);
    auto* text = new QLineEdit(&window);
    text->setObjectName("txtName");
    text->setGeometry(10, 10, 100, 20);
    auto* fitwell = new FitwellWidget(&window);
    fitwell->rule(text).setAction(Axis::Width, Action::FollowFraction);
    fitwell->rule(text).setFraction(Axis::Width, 0.25);
    fitwell->setResizeEnabled(false);
    const QString saved = fitwell->settings();
    // Rules are stored under a four digit number ahead of the property name, and the fraction is
    // written as 0.25, not as a percentage. That value is exact in binary, which lets the text and
    // the value read back be compared exactly.
    QVERIFY(saved.contains("\"0001WidthPercentageAmount\":0.25"));
    QVERIFY(saved.contains("\"Enabled\":false"));

    QSignalSpy changed(fitwell, &FitwellWidget::settingsChanged);
    fitwell->setSettings(saved);
    QVERIFY(changed.count() > 0);
    QCOMPARE(fitwell->settings(), saved);
    QCOMPARE(fitwell->rule(text).action(Axis::Width), Action::FollowFraction);
    QCOMPARE(fitwell->rule(text).fraction(Axis::Width), 0.25);
    QVERIFY(!fitwell->isResizeEnabled());

    // Three ways to be unusable: text that is not valid JSON, valid JSON that is not an object,
    // and an object whose value has the wrong type. Each is expected to leave a control as newly
    // placed, not the previous settings.
    for (const QString& broken : {QStringLiteral("{\"Enabled\": tru}"), QStringLiteral("[1]"),
                                  QStringLiteral("{\"Enabled\": [true]}")}) {
      // Has to come before the call that warns. It also makes the warning required, since QtTest
      // fails a test in which an expected message does not arrive.
      QTest::ignoreMessage(QtWarningMsg,
                           QRegularExpression("^fitwell: Fitwell1: settings .*newly placed"));
      fitwell->setSettings(broken);
      QVERIFY(fitwell->isResizeEnabled());
      QCOMPARE(fitwell->rule(text).action(Axis::Width), Action::Fixed);
    }
    // A fraction outside 0 to 1 is refused.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("must be from 0 to 1"));
    fitwell->rule(text).setFraction(Axis::Width, 1.5);
    // The refused 1.5 changes nothing, so the rule still has the 100.0 of a newly placed control,
    // not the 0.25 that the broken settings discarded.
    QCOMPARE(fitwell->rule(text).fraction(Axis::Width), 100.0);
  }

  // Settings fitwell check refuses or reports load as far as they can, with one warning naming
  // each key.
  void settingsCheckRefusesLoadWithOneWarning_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("named");
    // The part every row shares. It ends in a comma, so each row only adds its own width limits
    // and the closing brace; the height limits are always valid.
    const QString limits = QStringLiteral(
        R"("Enabled":true,"EnforceFormSize":true,"ResizeObjectCount":0,"MinFormSizeY":100,)"
        R"("MaxFormSizeY":9000,)");
    QTest::newRow("clean") << "{" + limits + R"("MinFormSizeX":100,"MaxFormSizeX":9000})"
                           << QStringList();
    QTest::newRow("a repeated key")
        << "{" + limits + R"("MinFormSizeX":100,"MaxFormSizeX":9000,"MinFormSizeX":200})"
        << QStringList{"MinFormSizeX: appears twice"};
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so it cannot be stored as
    // given.
    QTest::newRow("an integer beyond 32 bits")
        << "{" + limits + R"("MinFormSizeX":100,"MaxFormSizeX":3000000000})"
        << QStringList{
               "MaxFormSizeX: expected an integer within the 32-bit range, found "
               "3000000000"};
    // This is minus 2 to the 32nd, whose low 32 bits are all zero. Cut down to 32 bits it would
    // pass for a plain false, so the range has to be checked before any narrowing.
    QTest::newRow("a flag beyond 32 bits")
        << "{" + limits +
               R"("MinFormSizeX":100,"MaxFormSizeX":9000,"UseScreenSizeAsMax":-4294967296})"
        << QStringList{"UseScreenSizeAsMax: expected an integer"};
    QTest::newRow("a minimum above the maximum")
        << "{" + limits + R"("MinFormSizeX":9001,"MaxFormSizeX":9000})"
        << QStringList{"MinFormSizeX: 9001 lies above MaxFormSizeX 9000"};
    // Two problems in one row, to show that they share a single warning. The count is raised to 1
    // in a copy, as replace edits its string in place, and the one rule then has nothing but its
    // name.
    QTest::newRow("no maximum and an unloadable rule")
        << "{" + QString(limits).replace("\"ResizeObjectCount\":0", "\"ResizeObjectCount\":1") +
               R"("MinFormSizeX":0,"MaxFormSizeX":0,"0001ObjectName":"txtName"})"
        << QStringList{"0001LeftPositionAction: missing, so rule 0001 does not load",
                       "MaxFormSizeX: 0 keeps the window from being resized in width"};
  }

  void settingsCheckRefusesLoadWithOneWarning() {
    QFETCH(QString, settings);
    QFETCH(QStringList, named);
    QWidget window;
    window.setObjectName("frmSettings");
    auto* fitwell = new FitwellWidget(&window);
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
          if (type == QtWarningMsg && message.startsWith("fitwell:")) warnings << message;
        });
    fitwell->setSettings(settings);
    qInstallMessageHandler(previous);

    // The size is checked before front is used below; for a row that names nothing the list is
    // empty and the loop does not run.
    QCOMPARE(warnings.size(), named.isEmpty() ? 0 : 1);
    for (const QString& problem : named) {
      QVERIFY2(warnings.front().startsWith("fitwell: Fitwell1: settings: "),
               qPrintable(warnings.front()));
      QVERIFY2(warnings.front().contains(problem), qPrintable(warnings.front()));
    }
    // They load as far as they can, as before.
    QVERIFY(fitwell->isResizeEnabled());
  }

  void signalsPropertiesAndLimitsReadLikeQt() {
    QWidget window;
    window.setObjectName("frmSignals");
    window.resize(300, 200);
    auto* text = new QLineEdit(&window);
    text->setObjectName("txtName");
    text->setGeometry(10, 10, 100, 20);
    auto* fitwell = new FitwellWidget(&window);
    fitwell->rule(text).setAction(Axis::Width, Action::FollowChange);
    // A new control: the form's outer size as it is now is its least size.
    const QSize frame = FrameExtra(window);
    QCOMPARE(fitwell->minimumFormSize(), QSize(300, 200) + frame);
    QVERIFY(fitwell->enforceFormSize() && fitwell->isResizeEnabled());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bool cancel_next = true;
    int resized = 0;
    // The context object of both connections. Declared after the variables the lambdas refer to,
    // it is destroyed before them and before the window, which ends the connections while
    // everything they touch still exists.
    QObject receiver;
    connect(fitwell, &FitwellWidget::aboutToResize, &receiver,
            [&](bool* cancel) { *cancel = cancel_next; });
    connect(fitwell, &FitwellWidget::resized, &receiver, [&] { ++resized; });
    window.resize(320, 200);
    QCoreApplication::processEvents();
    // The handler cancelled this pass through the pointer it was given, so the window is 320 wide
    // but the text keeps its 100, and no resized signal follows.
    QCOMPARE(text->width(), 100);
    QCOMPARE(resized, 0);
    cancel_next = false;
    window.resize(340, 200);
    QCoreApplication::processEvents();
    // The pass after a cancelled one applies the whole change since the last completed pass: 340 -
    // 300 = 40, not just the latest 20.
    QCOMPARE(text->width(), 140);
    QVERIFY(resized > 0);

    // Limits in pixels apply at once while the form is held.
    QSignalSpy minimum(fitwell, &FitwellWidget::minimumFormSizeChanged);
    fitwell->setMinimumFormSize(QSize(200, 150));
    QCOMPARE(minimum.count(), 1);
    QCOMPARE(minimum.first().first().toSize(), QSize(200, 150));
    QCoreApplication::sendPostedEvents();
    window.resize(100, 100);
    QCoreApplication::processEvents();
    // The limit is on the outer size, so the frame is added before comparing, and the 100 by 100
    // asked for is held at 200 by 150.
    QCOMPARE(window.size() + frame, QSize(200, 150));
    fitwell->setEnforceFormSize(false);
    // No events run between releasing the limits and this resize, so the release must already have
    // taken effect.
    window.resize(100, 100);
    QCoreApplication::processEvents();
    QCOMPARE(window.size(), QSize(100, 100));
  }

  // A .ui that sets the Fitwell's own properties, built by uic or loaded by QUiLoader: the window
  // is held at the minimum it names, and the widgets stay where they are.
  void propertiesSetInAUiHoldTheWindow() {
    Ui::frmLimits built;
    QWidget by_uic;
    built.setupUi(&by_uic);
    UiLoader loader;
    QFile file(FITWELL_LIMITS_FORM);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::unique_ptr<QWidget> by_loader(loader.load(&file));
    QVERIFY(by_loader != nullptr);
    // The same form built both ways goes through identical checks, so a difference between
    // compiled and loaded forms shows up here.
    for (QWidget* window : {&by_uic, by_loader.get()}) {
      auto* fitwell = window->findChild<FitwellWidget*>("Fitwell1");
      QVERIFY(fitwell != nullptr);
      QCOMPARE(fitwell->minimumFormSize(), QSize(250, 150));
      QVERIFY(!fitwell->isResizeEnabled());
      // Stored in twips, 1440 to the inch: at 96 dots per inch a pixel is 15 twips, and 250 * 15 =
      // 3750. The check relies on a screen of that density.
      QVERIFY(fitwell->settings().contains("\"MinFormSizeX\":3750"));
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      const QSize frame = FrameExtra(*window);
      window->resize(100, 100);
      QCoreApplication::processEvents();
      QCOMPARE(window->size() + frame, QSize(250, 150));
      // Resizing is switched off in the form while its limits stay in force, so the window is held
      // at its minimum but the text keeps its width.
      QCOMPARE(window->findChild<QWidget*>("txtName")->width(), 100);
      window->close();
    }
  }

  // A form beyond what a .ui may hold never reaches Qt's loader, which would overflow its stack
  // on a deep one: UiLoader warns and gives no form. One with more Fitwells than a form may have
  // loads, and its Fitwells drop their stored rules.
  void uiLoaderRefusesAFormBeyondTheLimits() {
    const auto load = [](const QByteArray& ui) {
      // QBuffer wants an array it could write to, so the constant input is copied. The copy
      // outlives the load, and the form comes back as an owner, so a refused one is simply null.
      QByteArray bytes = ui;
      QBuffer buffer(&bytes);
      UiLoader loader;
      return std::unique_ptr<QWidget>(loader.load(&buffer));
    };
    QByteArray deep = "<ui version=\"4.0\"><class>frmDeep</class>";
    // Nested 100000 deep, far past the 256 levels allowed, but with no more than 100000 widgets in
    // all, so it is the depth that gets it refused.
    for (int i = 0; i < 100000; ++i) deep += "<widget class=\"QWidget\" name=\"w\">";
    for (int i = 0; i < 100000; ++i) deep += "</widget>";
    deep += "</ui>";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than 256 levels deep.*not loaded"));
    QVERIFY(load(deep) == nullptr);

    QByteArray widgets =
        "<ui version=\"4.0\"><class>frmMany</class><widget class=\"QWidget\" "
        "name=\"frmMany\">";
    // These labels and the form around them make 100001 widgets, just one too many, while the
    // nesting stays at two levels.
    for (int i = 0; i < 100000; ++i) widgets += "<widget class=\"QLabel\" name=\"l\"/>";
    widgets += "</widget></ui>";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than 100000 widgets.*not loaded"));
    QVERIFY(load(widgets) == nullptr);

    const auto fitwells = [](int count) {
      QByteArray ui =
          "<ui version=\"4.0\"><class>frmFitwells</class><widget class=\"QWidget\" "
          "name=\"frmFitwells\"><widget class=\"QLabel\" name=\"lblName\"/>";
      for (int i = 0; i < count; ++i) {
        ui += "<widget class=\"fitwell::qt::FitwellWidget\" name=\"Fitwell" +
              QByteArray::number(i) +
              "\"><property name=\"settings\"><string>{&quot;MinFormSizeX&quot;:4321}</string>"
              "</property></widget>";
      }
      return ui + "</widget></ui>";
    };
    // The last allowed count and the first one beyond it. Only the second is expected to warn;
    // both still give a form with all its Fitwells.
    for (const int count : {16, 17}) {
      if (count > 16) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("17 fitwell::qt::FitwellWidget"));
      }
      const auto form = load(fitwells(count));
      QVERIFY(form != nullptr);
      const auto placed = form->findChildren<FitwellWidget*>();
      QCOMPARE(placed.size(), count);
      for (const FitwellWidget* fitwell : placed) {
        // The 4321 from the stored settings serves as the mark that they were loaded. With 17
        // placed, each of them has dropped its settings, not only the one over the limit.
        QCOMPARE(fitwell->settings().contains("4321"), count <= 16);
      }
    }
  }

  void eitherTheFormOrTheControlMayGoFirst() {
    {
      auto window = std::make_unique<QWidget>();
      window->resize(300, 200);
      auto* fitwell = new FitwellWidget(window.get());
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window.get()));
      QPointer<FitwellWidget> alive(fitwell);
      // The control is a child of the window, so destroying the window deletes it while it still
      // holds the form. The QPointer turns null only if that really happened.
      window.reset();
      QVERIFY(!alive);
    }
    QWidget window;
    window.resize(300, 200);
    auto* text = new QLineEdit(&window);
    text->setObjectName("txtName");
    text->setGeometry(10, 10, 100, 20);
    auto* fitwell = new FitwellWidget(&window);
    fitwell->rule(text).setAction(Axis::Width, Action::FollowChange);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(350, 200);
    QCoreApplication::processEvents();
    delete fitwell;
    // The widgets stay where the control left them, and the form is free again.
    window.resize(100, 100);
    QCoreApplication::processEvents();
    QCOMPARE(window.size(), QSize(100, 100));
    // The text had grown from 100 to 150 with the window. The later shrink to 100 by 100 must not
    // touch it, since no control is left to apply a rule.
    QCOMPARE(text->width(), 150);

    // A handle that is released ends its control, as dropping it would.
    std::shared_ptr<Fitwell> attached = AttachFitwell(window);
    QVERIFY(window.findChild<FitwellWidget*>("Fitwell1") != nullptr);
    attached.reset();
    // No events run after the release, so the widget must be deleted at once and not left for the
    // event loop.
    QVERIFY(window.findChild<FitwellWidget*>("Fitwell1") == nullptr);
  }
};

}  // namespace fitwell::qt

// Supplies main with the QApplication that widgets need. The generated moc code is included after
// it because the test class is declared in a source file, not in a header.
QTEST_MAIN(fitwell::qt::FitwellWidgetTest)
#include "FitwellWidgetTest.moc"
