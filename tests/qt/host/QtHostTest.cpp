// The host over Qt: the window procedure chain and its limits, and how members map Qt's widgets.

#include <fitwell/control/FitwellInternals.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/qt/Attach.h>
#include <fitwell/qt/FitwellWidget.h>
#include <fitwell/qt/FitwellWidgetInternals.h>
#include <fitwell/qt/host/QtContainer.h>
#include <fitwell/qt/host/QtWindowSystem.h>
#include <fitwell/sizelimit/Globals.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace fitwell::qt {

namespace {

constexpr std::uint32_t kPaint = 0x0F;

// A procedure installed ahead of form size enforcement, as another subclasser would: it notes the
// messages it gets and answers them with 7.
std::vector<std::uint32_t> seen_by_other;
WindowResult OtherProcedure(WindowHandle, std::uint32_t message, WindowParam, WindowLParam) {
  seen_by_other.push_back(message);
  return 7;
}

// Answers the tracking query with a minimum above its maximum.
WindowResult CrossedLimits(WindowHandle, std::uint32_t message, WindowParam, WindowLParam lparam) {
  if (message == kWmGetMinMaxInfo) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
    info->ptMinTrackSize = POINT{300, 200};
    info->ptMaxTrackSize = POINT{100, 100};
  }
  return 0;
}

// The geometry events of the widgets it watches, and where the control's events fall among them.
class GeometryLog : public QObject, public FitwellEvents {
 public:
  struct Entry {
    const QObject* widget;  // null for the control's events
    QEvent::Type type;
  };

  void Watch(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
      entries.push_back({watched, event->type()});
    }
    return false;
  }
  void BeforeResize(Boolean&) override { entries.push_back({nullptr, QEvent::None}); }
  void Resized() override { entries.push_back({nullptr, QEvent::Resize}); }

  int Count(const QObject* widget, QEvent::Type type) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& entry) {
      return entry.widget == widget && entry.type == type;
    }));
  }

  std::vector<Entry> entries;
};

// A widget whose rule moves it, resizes it or both: the pass records what it writes.
struct Recorded {
  QWidget* widget;
  bool size;
  bool position;
};

// Each widget's record holds the geometry the widget has, in twips.
void VerifyRecordsAreTheGeometry(Fitwell& control, const std::vector<Recorded>& widgets) {
  const Screen& screen = QtFormSite::Of(*widgets.front().widget)->screen();
  const auto twips = [](int pixels, float per_pixel) {
    return RoundToInt32(pixels * static_cast<double>(per_pixel));
  };
  for (const auto& [widget, size, position] : widgets) {
    const ObjectSizePosTracking* record =
        FitwellInternals::Engine(control).ControlSizePositions()->Find(
            kInternal, widget->objectName().toStdString());
    QVERIFY(record != nullptr);
    const QRect place = widget->geometry();
    if (position) {
      QCOMPARE(record->CurrentLeft(), twips(place.x(), screen.TwipsPerPixelX()));
      QCOMPARE(record->CurrentTop(), twips(place.y(), screen.TwipsPerPixelY()));
    }
    if (size) {
      QCOMPARE(record->CurrentWidth(), twips(place.width(), screen.TwipsPerPixelX()));
      QCOMPARE(record->CurrentHeight(), twips(place.height(), screen.TwipsPerPixelY()));
    }
  }
}

// A rule whose axes follow the form as given, with no minimum of its own.
void SetRule(Fitwell& control, const char* name, std::int32_t width, std::int32_t height,
             std::int32_t top, std::int32_t left, Amount amount = 0.5f) {
  ResizeObject* rule = control.ResizeObjects()->Find(kInternal, name);
  QVERIFY(rule != nullptr);
  rule->SetWidthResizeAction(static_cast<WidthResizeActions>(width));
  rule->SetHeightResizeAction(static_cast<HeightResizeActions>(height));
  rule->SetTopPositionAction(static_cast<TopPositionActions>(top));
  rule->SetLeftPositionAction(static_cast<LeftPositionActions>(left));
  rule->SetWidthPercentageAmount(amount);
  rule->SetHeightPercentageAmount(amount);
  rule->SetTopPercentageAmount(amount);
  rule->SetLeftPercentageAmount(amount);
  rule->SetMinimumWidthTwips(0);
  rule->SetMinimumHeightTwips(0);
  rule->SetMinTopTwips(0);
  rule->SetMinLeftTwips(0);
}

QLineEdit* Box(QWidget& parent, const char* name, const QRect& place) {
  auto* box = new QLineEdit(&parent);
  box->setObjectName(name);
  box->setGeometry(place);
  return box;
}

}  // namespace

class QtHostTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { Globals::DropWindowTable(); }

  void installsAndReturnsProceduresAsThePlatformDoes() {
    QtWindowSystem& windows = QtWindowSystem::ForThisThread();
    QWidget form;
    const WindowHandle window = windows.HandleOf(form);
    QVERIFY(window != 0);
    QCOMPARE(windows.HandleOf(form), window);
    const WindowProcId own = windows.OwnProcedure(window);
    QVERIFY(own > 0);
    QCOMPARE(windows.InstalledProcedure(window), own);

    const WindowProcId other = windows.IdOf(&OtherProcedure);
    QCOMPARE(windows.IdOf(&OtherProcedure), other);
    QVERIFY(other != own && windows.IdOf(&CrossedLimits) != other);
    QCOMPARE(windows.IdOf(nullptr), WindowProcId{0});
    // An unknown handle or another index changes nothing.
    QCOMPARE(windows.SetWindowLongA(window + 1000, kGwlWndProc, other), WindowProcId{0});
    QCOMPARE(windows.SetWindowLongA(window, -16, other), WindowProcId{0});
    QCOMPARE(windows.InstalledProcedure(window), own);

    QCOMPARE(windows.SetWindowLongA(window, kGwlWndProc, other), own);
    // Enforcement stacks on the other procedure and passes every other message on to it.
    Globals::HookWindow(windows, window, 100, 80, 400, 300);
    const WindowProcId limiting = windows.InstalledProcedure(window);
    QCOMPARE(limiting, windows.IdOf(&Globals::SizeLimitWindowProc));
    seen_by_other.clear();
    QCOMPARE(windows.CallWindowProcA(limiting, window, kPaint, 0, 0), WindowResult{7});
    QCOMPARE(seen_by_other, std::vector<std::uint32_t>{kPaint});
    // The window's own procedure answers with the default handling; an unknown one raises.
    QCOMPARE(windows.CallWindowProcA(own, window, kPaint, 0, 0), WindowResult{0});
    QVERIFY_THROWS_EXCEPTION(Error, windows.CallWindowProcA(9999, window, kPaint, 0, 0));

    Globals::UnhookWindow(windows, window);
    QCOMPARE(windows.InstalledProcedure(window), other);
    QCOMPARE(windows.SetWindowLongA(window, kGwlWndProc, own), other);
  }

  void theInstalledProcedureSetsTheLimitsAndUnhookingRestoresThem() {
    QtWindowSystem& windows = QtWindowSystem::ForThisThread();
    QWidget form;
    form.setMinimumSize(50, 40);
    form.setMaximumSize(2000, 1500);
    form.resize(250, 150);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QSize frame = FrameExtra(form);
    const WindowHandle window = windows.HandleOf(form);

    Globals::HookWindow(windows, window, 200, 150, 400, 300);
    // The procedure is asked once the call that installed it is over, when its limits are written.
    QCOMPARE(form.minimumSize(), QSize(50, 40));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(form.minimumSize(), QSize(200, 150) - frame);
    QCOMPARE(form.maximumSize(), QSize(400, 300) - frame);
    form.resize(1000, 1000);
    QCOMPARE(form.size() + frame, QSize(400, 300));
    form.resize(10, 10);
    QCOMPARE(form.size() + frame, QSize(200, 150));

    Globals::UnhookWindow(windows, window);
    QCOMPARE(form.minimumSize(), QSize(50, 40));
    QCOMPARE(form.maximumSize(), QSize(2000, 1500));

    // A minimum above the maximum holds the window at the minimum, as the platform does.
    windows.SetWindowLongA(window, kGwlWndProc, windows.IdOf(&CrossedLimits));
    windows.ApplyTrackingLimits(window);
    form.resize(1000, 1000);
    QCOMPARE(form.size() + frame, QSize(300, 200));
    windows.SetWindowLongA(window, kGwlWndProc, windows.OwnProcedure(window));
    QCOMPARE(form.minimumSize(), QSize(50, 40));
    QCOMPARE(form.maximumSize(), QSize(2000, 1500));
  }

  void membersAreTheFormAndItsChildrenInTwips() {
    QWidget form;
    form.setObjectName("frmMain");
    auto* first = new QLineEdit(&form);
    first->setObjectName("Text1");
    first->setGeometry(10, 20, 100, 30);
    auto* timer = new QTimer(&form);
    timer->setObjectName("Timer1");
    timer->setProperty(kTypeProperty, "Timer");
    new QObject(&form);  // neither a widget nor typed: no member
    auto* second = new QLineEdit(&form);
    second->setObjectName("Text1");
    second->setProperty(kIndexProperty, 3);
    QtContainer container(form, nullptr, true);

    const auto members = container.ParentControls();
    QCOMPARE(members.size(), std::size_t{4});
    QVERIFY(members[0]->AsForm() != nullptr);
    QCOMPARE(members[0]->ReadName(), std::string("frmMain"));
    // A renamed form reads its new name, though the old one was read before.
    form.setObjectName("frmOther");
    QCOMPARE(members[0]->ReadName(), std::string("frmOther"));
    // Its lengths are its frame's place and its outer size.
    form.setGeometry(40, 50, 300, 200);
    const QRect outer(form.frameGeometry().topLeft(), form.size() + FrameExtra(form));
    const float across = container.TheScreen().TwipsPerPixelX();
    const float down = container.TheScreen().TwipsPerPixelY();
    QCOMPARE(members[0]->ReadLength(MemberProperty::Left), PixelsToTwips(outer.x(), across));
    QCOMPARE(members[0]->ReadLength(MemberProperty::Top), PixelsToTwips(outer.y(), down));
    QCOMPARE(members[0]->ReadLength(MemberProperty::Width), PixelsToTwips(outer.width(), across));
    QCOMPARE(members[0]->ReadLength(MemberProperty::Height), PixelsToTwips(outer.height(), down));
    QVERIFY_THROWS_EXCEPTION(Error, members[0]->ReadLength(MemberProperty::Name));
    Form& as_form = *members[0]->AsForm();
    QCOMPARE(as_form.ReadWindowState(), kWindowStateNormal);
    form.setWindowState(Qt::WindowMinimized);
    QCOMPARE(as_form.ReadWindowState(), kWindowStateMinimized);
    form.setWindowState(Qt::WindowMaximized);
    QCOMPARE(as_form.ReadWindowState(), kWindowStateMaximized);
    QVERIFY_THROWS_EXCEPTION(Error, as_form.ReadIndex());
    Member& text = *members[1];
    Member& timer_member = *members[2];
    QCOMPARE(text.TypeName(), std::string("TextBox"));
    QCOMPARE(timer_member.TypeName(), std::string("Timer"));
    QVERIFY(!text.IsFitwell());
    QCOMPARE(text.ReadName(), std::string("Text1"));
    QVERIFY_THROWS_EXCEPTION(Error, text.ReadIndex());
    QCOMPARE(members[3]->ReadIndex(), 3);
    // Asking without failing gives the same answers.
    QVERIFY(!as_form.ReadIndexIfAny().has_value());
    QVERIFY(!text.ReadIndexIfAny().has_value());
    QCOMPARE(members[3]->ReadIndexIfAny().value_or(-2), 3);
    first->setProperty(kIndexProperty, "two");
    QVERIFY_THROWS_EXCEPTION(Error, text.ReadIndex());
    QVERIFY(!text.ReadIndexIfAny().has_value());
    first->setProperty(kIndexProperty, QVariant());
    QVERIFY_THROWS_EXCEPTION(Error, timer_member.ReadLength(MemberProperty::Left));
    QVERIFY_THROWS_EXCEPTION(Error, timer_member.WriteLength(MemberProperty::Left, 0));

    const QScreen& screen = *QGuiApplication::primaryScreen();
    const float per_x = static_cast<float>(1440 / screen.logicalDotsPerInchX());
    const float per_y = static_cast<float>(1440 / screen.logicalDotsPerInchY());
    QCOMPARE(container.TheScreen().TwipsPerPixelX(), per_x);
    QCOMPARE(container.TheScreen().Width(), static_cast<float>(screen.geometry().width() * per_x));
    QCOMPARE(text.ReadLength(MemberProperty::Left), 10 * per_x);
    QCOMPARE(text.ReadLength(MemberProperty::Top), 20 * per_y);
    QCOMPARE(text.ReadLength(MemberProperty::Width), 100 * per_x);
    QCOMPARE(text.ReadLength(MemberProperty::Height), 30 * per_y);
    // Written lengths land on whole pixels and read back as such.
    text.WriteLength(MemberProperty::Width, 1000);
    text.WriteLength(MemberProperty::Top, 31);
    QCOMPARE(first->width(), TwipsToPixels(1000, per_x));
    QCOMPARE(first->y(), TwipsToPixels(31, per_y));
    QCOMPARE(text.ReadLength(MemberProperty::Width), TwipsToPixels(1000, per_x) * per_x);
    QCOMPARE(first->x(), 10);

    // A member keeps its identity; the list follows the form's children.
    auto* fitwell = FitwellWidgetInternals::MakeFace(form, true);
    const auto grown = container.ParentControls();
    QCOMPARE(grown.size(), std::size_t{5});
    QCOMPARE(grown[1].get(), &text);
    QVERIFY(grown[4]->IsFitwell());
    delete second;
    QCOMPARE(container.ParentControls().size(), std::size_t{4});
    delete fitwell;
  }

  void anAttachedControlArrangesAFormBuiltInCode() {
    QWidget form;
    form.setObjectName("frmHand");
    form.resize(300, 200);
    auto* text = new QLineEdit(&form);
    text->setObjectName("txtName");
    text->setGeometry(10, 10, 200, 20);
    std::shared_ptr<Fitwell> control = AttachFitwell(form);
    QPointer<FitwellWidget> widget = form.findChild<FitwellWidget*>("Fitwell1");
    QVERIFY(widget && widget->isHidden());
    QCOMPARE(widget->size(), QSize(32, 32));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(control->ResizeObjects()->Count(), 1);
    // A newly placed control holds the form at least at its size then.
    form.resize(100, 100);
    QCOMPARE(form.size(), QSize(300, 200));

    auto& rule = control->ResizeObjects()->At(kInternal, 0);
    rule.SetWidthResizeAction(rtResizeWithForm);
    form.resize(400, 200);
    QCOMPARE(text->width(), 300);

    // Releasing the control ends it: the form is free again and the widget gone.
    control.reset();
    QVERIFY(!widget);
    form.resize(100, 100);
    QCOMPARE(form.size(), QSize(100, 100));
  }

  void aPassChangesEachWidgetsGeometryOnceInRuleOrder() {
    QWidget form;
    form.setObjectName("frmPass");
    form.resize(400, 300);
    QLineEdit* with_form = Box(form, "txtWithForm", {10, 10, 100, 20});
    QLineEdit* half = Box(form, "txtHalf", {10, 40, 100, 20});
    auto* group = new QGroupBox(&form);
    group->setObjectName("grpInner");
    group->setGeometry(10, 100, 200, 100);
    QLineEdit* inner = Box(*group, "txtInner", {5, 20, 50, 20});
    std::shared_ptr<Fitwell> control = AttachFitwell(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int w = kActionWithForm;
    const int p = kActionPercentage;
    SetRule(*control, "txtWithForm", w, w, w, w);
    SetRule(*control, "txtHalf", p, p, p, p);
    SetRule(*control, "grpInner", w, w, kActionFixed, kActionFixed);
    SetRule(*control, "txtInner", p, kActionFixed, w, w);
    GeometryLog log;
    const std::vector<QWidget*> widgets = {with_form, half, group, inner};
    for (QWidget* widget : widgets) log.Watch(*widget);
    control->Connect(log);

    form.resize(500, 360);

    // Every geometry change falls between the control's two events, one setGeometry a widget (a
    // move and a resize event), each widget's after the one before it in the rules.
    QCOMPARE(form.size(), QSize(500, 360));
    QVERIFY(log.entries.size() >= 2);
    QVERIFY(log.entries.front().widget == nullptr && log.entries.front().type == QEvent::None);
    QVERIFY(log.entries.back().widget == nullptr && log.entries.back().type == QEvent::Resize);
    for (const QWidget* widget : widgets) {
      QCOMPARE(log.Count(widget, QEvent::Move), 1);
      QCOMPARE(log.Count(widget, QEvent::Resize), 1);
    }
    std::vector<const QObject*> order;
    for (const GeometryLog::Entry& entry : log.entries) {
      if (entry.widget != nullptr && (order.empty() || order.back() != entry.widget)) {
        order.push_back(entry.widget);
      }
    }
    QCOMPARE(order, (std::vector<const QObject*>(widgets.begin(), widgets.end())));
    QCOMPARE(with_form->geometry(), QRect(110, 70, 200, 80));
    QCOMPARE(half->geometry(), QRect(60, 70, 150, 50));
    QCOMPARE(group->geometry(), QRect(10, 100, 300, 160));
    QCOMPARE(inner->geometry(), QRect(105, 80, 100, 20));
    VerifyRecordsAreTheGeometry(
        *control,
        {{with_form, true, true}, {half, true, true}, {group, true, false}, {inner, true, true}});
    control->Disconnect(log);
  }

  void aPassThatAWidgetsEventStartsEndsWithEveryWidgetPlaced() {
    QWidget form;
    form.setObjectName("frmNested");
    form.resize(400, 300);
    QLineEdit* first = Box(form, "txtFirst", {10, 10, 100, 20});
    QLineEdit* second = Box(form, "txtSecond", {10, 40, 100, 20});
    QLineEdit* third = Box(form, "txtThird", {10, 70, 100, 20});
    std::shared_ptr<Fitwell> control = AttachFitwell(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    SetRule(*control, "txtFirst", kActionWithForm, kActionFixed, kActionFixed, kActionFixed);
    for (const char* name : {"txtSecond", "txtThird"}) {
      SetRule(*control, name, kActionWithForm, kActionFixed, kActionFixed, kActionWithForm);
    }
    // The first box's resize widens the form again, inside the pass that moves it.
    struct Widen : QObject {
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize && !done) {
          done = true;
          form->resize(600, 300);
        }
        return false;
      }
      QWidget* form = nullptr;
      bool done = false;
    } widen;
    widen.form = &form;
    first->installEventFilter(&widen);

    form.resize(500, 300);

    // The inner pass applies the change since the last pass's end (200 pixels) to every box; the
    // outer pass then goes on with the boxes after the first from where the inner pass left them,
    // by the change it had read as it began (100 pixels) in both of their axes, so that each ends
    // as if the form had grown by 300 pixels at once. Each box and record ends at the last place
    // written.
    QVERIFY(widen.done);
    QCOMPARE(form.width(), 600);
    QCOMPARE(first->width(), 400);
    for (const QLineEdit* box : {second, third}) {
      QCOMPARE(box->width(), 400);
      QCOMPARE(box->x(), 310);
    }
    VerifyRecordsAreTheGeometry(*control,
                                {{first, true, false}, {second, true, true}, {third, true, true}});
  }

  void aWidgetRemovedByAnotherWidgetsEventIsSkippedAndThePassGoesOn() {
    QWidget form;
    form.setObjectName("frmRemoved");
    form.resize(400, 300);
    QLineEdit* first = Box(form, "txtFirst", {10, 10, 100, 20});
    QLineEdit* second = Box(form, "txtSecond", {10, 40, 100, 20});
    QLineEdit* third = Box(form, "txtThird", {10, 70, 100, 20});
    std::shared_ptr<Fitwell> control = AttachFitwell(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const char* name : {"txtFirst", "txtSecond", "txtThird"}) {
      SetRule(*control, name, kActionWithForm, kActionFixed, kActionFixed, kActionFixed);
    }
    // The first box's resize deletes the second, which the pass reaches next.
    struct Remove : QObject {
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) delete victim.data();
        return false;
      }
      QPointer<QWidget> victim;
    } remove;
    remove.victim = second;
    first->installEventFilter(&remove);

    form.resize(500, 300);

    QVERIFY(!remove.victim);
    QCOMPARE(first->width(), 200);
    QCOMPARE(third->width(), 200);
    VerifyRecordsAreTheGeometry(*control, {{first, true, false}, {third, true, false}});
  }

  void theRecordsHoldWhatQtsSizeLimitsLeave() {
    QWidget form;
    form.setObjectName("frmLimits");
    form.resize(400, 300);
    QLineEdit* capped = Box(form, "txtCapped", {10, 10, 100, 20});
    capped->setMaximumSize(150, 30);
    QLineEdit* floored = Box(form, "txtFloored", {10, 50, 100, 60});
    floored->setMinimumSize(80, 40);
    std::shared_ptr<Fitwell> control = AttachFitwell(form);
    control->SetEnforceFormSize(false);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int w = kActionWithForm;
    SetRule(*control, "txtCapped", w, w, kActionFixed, w);
    SetRule(*control, "txtFloored", w, w, w, kActionFixed);
    const std::vector<Recorded> widgets = {{capped, true, true}, {floored, true, true}};

    // Growing takes the capped box past its maximum size; the next pass starts from the limit.
    form.resize(500, 350);
    QCOMPARE(capped->geometry(), QRect(110, 10, 150, 30));
    VerifyRecordsAreTheGeometry(*control, widgets);
    form.resize(460, 330);
    QCOMPARE(capped->geometry(), QRect(70, 10, 110, 10));
    VerifyRecordsAreTheGeometry(*control, widgets);
    // Shrinking takes the floored box below its minimum size.
    form.resize(360, 260);
    QCOMPARE(floored->geometry(), QRect(10, 10, 80, 40));
    VerifyRecordsAreTheGeometry(*control, widgets);
  }
};

}  // namespace fitwell::qt

QTEST_MAIN(fitwell::qt::QtHostTest)
#include "QtHostTest.moc"
