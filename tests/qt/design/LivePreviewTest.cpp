// The live preview beside the Controls page and the definition dialog, read from the pane's model,
// and the design window as a design surface: no focus, no input, an outline, clicks that pick.

#include <fitwell/control/Fitwell.h>
#include <fitwell/design/Controls.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/qt/design/ControlsView.h>
#include <fitwell/qt/design/DefineResizeView.h>
#include <fitwell/qt/design/DesignSurface.h>
#include <fitwell/qt/design/PreviewSource.h>
#include <fitwell/qt/design/QtMessageBox.h>
#include <fitwell/qt/design/QtModalHost.h>
#include <fitwell/qt/host/QtContainer.h>

#include "Suites.h"
#include "ViewTestSupport.h"

#include <QListWidget>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace fitwell::qt_test {

using memory::Geometry;
using memory::InMemoryControl;

// Form1 (9000 x 6000, held to at least 6000 x 4000) with a text box and a member of a control
// array, designed through the page with its live preview.
struct PreviewBench {
  PreviewBench() {
    container.set_user_mode(false);
    auto& members = container.members();
    members.push_back(std::make_shared<memory::InMemoryForm>("Form1", 9000, 6000));
    text1 = std::make_shared<InMemoryControl>("TextBox", "Text1", std::nullopt,
                                              Geometry{120, 240, 2000, 300});
    members.push_back(text1);
    members.push_back(std::make_shared<InMemoryControl>("CommandButton", "cmdGo", 2,
                                                        Geometry{4000, 240, 1200, 400}));
    members.push_back(std::make_shared<InMemoryControl>("Fitwell", "Fitwell1"));
    control.InitProperties();
    control.SetMinFormSizeX(6000);
    control.SetMinFormSizeY(4000);
    const qt::PreviewMembers source = [this] {
      return std::span<const std::shared_ptr<Member>>(container.members());
    };
    host.Serve(page);
    host.SetOwnerWidget(page.window, &view);
    host.ShowPreview(source);
    Fitwell* selected[] = {&control};
    page.SelectionChanged(selected);
    view.ShowPreview(source);
    view.show();
  }
  QTreeWidgetItem* Line(int row) const { return view.list().topLevelItem(row); }
  std::vector<std::pair<std::string, BagValue>> Stored() {
    memory::InMemoryPropertyBag bag;
    control.WriteProperties(bag);
    std::vector<std::pair<std::string, BagValue>> entries;
    for (const auto& entry : bag.entries()) entries.emplace_back(entry.name, entry.value);
    return entries;
  }

  memory::InMemoryContainer container;
  std::shared_ptr<InMemoryControl> text1;
  Fitwell control{container};
  qt::QtMessageBox messages;
  qt::QtModalHost host{messages};
  design::Controls page{host, messages};
  qt::ControlsView view{page, messages};
};

const design::PreviewedControl& Placed(const design::PreviewedForm& form, const char* key) {
  for (const auto& control : form.controls) {
    if (control.key == key) return control;
  }
  throw std::runtime_error(std::string("no control ") + key);
}

class LivePreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void thePageHighlightsTheSelectedLinesControl() {
    PreviewBench bench;
    QSignalSpy selected(&bench.view, &qt::ControlsView::lineSelected);
    bench.view.list().setCurrentItem(bench.Line(1));
    const qt::PreviewPane& pane = *bench.view.preview();
    QCOMPARE(pane.highlighted_key(), std::string("cmdGo.2"));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.front().front().toString(), QString("cmdGo.2"));
    QCOMPARE(pane.forms().size(), std::size_t{3});
    QCOMPARE(pane.forms()[0].size.title, std::string("minimum"));
    QCOMPARE(pane.forms()[0].size.width, 6000);
    // Held by default to at most the screen: the largest the window can be.
    QCOMPARE(pane.forms()[2].size.title, std::string("maximum"));
    QCOMPARE(pane.forms()[2].size.height, 11520);
    // Every rule is fixed: each size shows the design places.
    QCOMPARE(Placed(pane.forms()[2], "cmdGo.2").place, (design::Place{4000, 240, 1200, 400}));
  }

  // The rule of Text1 is edited in the dialog: each change redraws the preview from a copy, and
  // neither the form nor the stored settings change until OK, nor after Cancel.
  void theDialogsPreviewFollowsEachChangeBeforeOk() {
    PreviewBench bench;
    const auto stored = bench.Stored();
    std::vector<std::vector<design::PreviewedForm>> seen;
    bench.host.Then([&](qt::ModalView& view) {
      auto& dialog = static_cast<qt::DefineResizeView&>(view);
      QVERIFY(dialog.preview() != nullptr);
      seen.push_back(dialog.preview()->forms());
      QCOMPARE(dialog.preview()->highlighted_key(), std::string("Text1"));
      PickNext(dialog.List("cmbWidthAction"));  // Resize with Form
      seen.push_back(dialog.preview()->forms());
      Click(dialog.Check("chkUseCurrentWidth"));
      Retype(dialog.Box("txtMinWidth"), "0");
      seen.push_back(dialog.preview()->forms());
      QCOMPARE(bench.control.ResizeObjects()->Item("Text1")->WidthResizeAction(), rtFixed);
      Click(dialog.Button("cmdCancel"));
    });
    QTreeWidget& list = bench.view.list();
    DoubleClick(list.viewport(), list.visualItemRect(bench.Line(0)).center());
    QCOMPARE(seen.size(), std::size_t{3});

    // Fixed: the same place at the minimum and at the maximum.
    QCOMPARE(Placed(seen[0][0], "Text1").place.width, 2000);
    QCOMPARE(Placed(seen[0][2], "Text1").place.width, 2000);
    // With the form: 6360 twips wider at the maximum; at the minimum held at its own width until
    // 9000.
    QCOMPARE(Placed(seen[1][2], "Text1").place.width, 8360);
    QCOMPARE(Placed(seen[1][0], "Text1").place.width, 2000);
    QCOMPARE(Placed(seen[1][0], "Text1").held_until[2], 9000);
    QVERIFY(seen[1][0].findings.empty());
    // A minimum of 0 lets it shrink to nothing at the form's minimum, which the check finds.
    QCOMPARE(Placed(seen[2][0], "Text1").place.width, 0);
    QCOMPARE(seen[2][0].findings.size(), std::size_t{1});
    QCOMPARE(seen[2][0].findings[0].kind, design::LayoutFinding::Kind::NoWidth);
    QCOMPARE(seen[2][0].findings[0].control, std::string("Text1"));

    QCOMPARE(bench.control.ResizeObjects()->Item("Text1")->WidthResizeAction(), rtFixed);
    QCOMPARE(bench.text1->geometry().width, std::optional<float>(2000));
    QVERIFY(bench.Stored() == stored);
  }

  // The edited control with a finding keeps its highlight, marked in the error colour, and its box
  // and the list under its panel say what was found; the legend names every look it uses.
  void thePaneExplainsWhatItDraws() {
    PreviewBench bench;
    bench.view.list().setCurrentItem(bench.Line(0));
    ResizeObject& rule = *bench.control.ResizeObjects()->Item("Text1");
    rule.SetWidthResizeAction(rtResizeWithForm);
    rule.SetUseCurrentWidth(kFalse);
    rule.SetMinimumWidthTwips(0);
    bench.view.Refresh();
    const qt::PreviewPane& pane = *bench.view.preview();
    const auto& minimum = pane.forms()[0];
    QCOMPARE(qt::PreviewPane::FindingLines(minimum), std::vector<std::string>{"Text1 has width 0"});
    const auto boxes = pane.Boxes();
    const qt::PreviewPane::Box& text1 = boxes[0][0];
    QCOMPARE(text1.key, std::string("Text1"));
    QCOMPARE(std::string(text1.fill), std::string(design::look::kHighlightFill));
    QCOMPARE(std::string(text1.stroke), std::string(design::look::kErrorStroke));
    QCOMPARE(text1.tooltip, std::string("Text1 has width 0"));
    // At the design size nothing is found: only the highlight, and the name as tooltip.
    QCOMPARE(boxes[1][0].tooltip, std::string("Text1"));
    QCOMPARE(std::string(boxes[1][0].stroke), std::string(design::look::kHighlightStroke));

    std::vector<std::string> legend;
    for (const auto& entry : qt::PreviewPane::legend()) legend.push_back(entry.text);
    QCOMPARE(legend, (std::vector<std::string>{"moved", "held at its minimum", "found by check",
                                               "the control being edited"}));
  }

  // The page and the dialog can be made larger and their pane takes what they grow by; the pane
  // opens in a window of its own, which follows every later change.
  void thePaneGrowsWithItsViewAndOpensInAWindowOfItsOwn() {
    PreviewBench bench;
    qt::PreviewPane& pane = *bench.view.preview();
    const QSize before = pane.size();
    const double box_before = pane.Panels()[1].boxes[0].rect.width();
    bench.view.resize(bench.view.width() + 400, bench.view.height() + 300);
    QApplication::processEvents();
    QCOMPARE(pane.width(), before.width() + 400);
    QCOMPARE(pane.height(), before.height() + 300);
    QVERIFY(pane.Panels()[1].boxes[0].rect.width() > box_before * 1.5);

    QVERIFY(pane.enlarged() == nullptr);
    QTest::mouseDClick(&pane, Qt::LeftButton, {}, QPoint(20, 20));
    qt::PreviewPane* window = pane.enlarged();
    QVERIFY(window != nullptr);
    QVERIFY(window->window()->isVisible());
    QVERIFY(window->window() != pane.window());
    QCOMPARE(window->forms().size(), pane.forms().size());
    // A pane in a window of its own opens no further one.
    window->Enlarge();
    QVERIFY(window->enlarged() == nullptr);
    bench.view.list().setCurrentItem(bench.Line(1));
    QCOMPARE(window->highlighted_key(), std::string("cmdGo.2"));
    window->window()->resize(1000, 1200);
    QApplication::processEvents();
    QVERIFY(window->Panels()[1].boxes[0].rect.width() > pane.Panels()[1].boxes[0].rect.width());
    window->window()->close();
    QApplication::processEvents();
    QVERIFY(pane.enlarged() == nullptr);

    bench.host.Then([&](qt::ModalView& view) {
      auto& dialog = static_cast<qt::DefineResizeView&>(view);
      QVERIFY(dialog.minimumSize() != dialog.maximumSize());
      const int preview_width = dialog.preview()->width();
      const int list_left = dialog.List("cmbLeftPosition")->x();
      dialog.resize(dialog.width() + 300, dialog.height() + 200);
      QApplication::processEvents();
      QCOMPARE(dialog.preview()->width(), preview_width + 300);
      QCOMPARE(dialog.preview()->height(), dialog.height() - 8);
      // The dialog's own widgets stay where they are, and a redraw keeps the size it was given.
      QCOMPARE(dialog.List("cmbLeftPosition")->x(), list_left);
      PickNext(dialog.List("cmbWidthAction"));
      QCOMPARE(dialog.preview()->width(), preview_width + 300);
      Click(dialog.Button("cmdCancel"));
    });
    QTreeWidget& list = bench.view.list();
    DoubleClick(list.viewport(), list.visualItemRect(bench.Line(0)).center());
  }

  // Each name is cut at its end to its box with the whole name as tooltip, and so are the page's
  // columns; a frame's name is kept over the controls it holds; a control beyond the form is
  // drawn only within its panel; many findings are counted rather than listed.
  void namesAreCutToTheirBoxesAndNothingLeavesItsPanel() {
    design::PreviewedForm form{.size = {"design", 6000, 4000}};
    const auto add = [&](const char* name, design::Place place, const char* container = "") {
      form.controls.push_back({.key = name, .name = name, .place = place, .container = container});
    };
    add("fraCustomer", {300, 300, 4000, 3000});
    // Covers the frame's top left corner, where its name would be.
    add("txtTheCustomersPreferredDeliveryAddress", {0, 0, 1500, 600}, "fraCustomer");
    add("cmdBeyond", {5000, 3000, 3000, 3000});
    add("cmdFar", {7000, 5000, 500, 500});
    for (int i = 0; i < 10; ++i) {
      form.findings.push_back({design::LayoutFinding::Kind::BeyondForm, "cmdBeyond", "", "x"});
    }
    form.finding_count = 10;
    qt::PreviewPane pane;
    pane.resize(600, 900);
    pane.Show({form, form}, "");
    const qt::PreviewPane::Panel& panel = pane.Panels()[0];
    const auto& frame = panel.boxes[0];
    const auto& text = panel.boxes[1];
    QVERIFY(frame.container);
    QCOMPARE(frame.label, QString("fraCustomer"));
    QCOMPARE(frame.tooltip, std::string("fraCustomer"));
    QVERIFY(!text.container);
    QCOMPARE(text.tooltip, std::string("txtTheCustomersPreferredDeliveryAddress"));
    // The frame's name took the band over its first child, whose name would print over it.
    QVERIFY(text.label.isEmpty());
    QVERIFY(text.rect.contains(frame.label_rect.topLeft() + QPointF(1, 1)));

    qt::PreviewPane narrow;
    narrow.resize(300, 900);
    design::PreviewedForm alone = form;
    alone.controls.erase(alone.controls.begin());
    alone.controls[0].container.clear();
    narrow.Show({alone}, "");
    const auto& cut = narrow.Panels()[0].boxes[0];
    QVERIFY(cut.label.startsWith("txtThe"));
    QVERIFY(cut.label.endsWith(QChar(0x2026)));
    QVERIFY(cut.label_rect.width() <= cut.shown.width());

    const auto& beyond = panel.boxes[2];
    QVERIFY(beyond.rect.right() > panel.outline.right());
    QVERIFY(panel.outline.contains(beyond.shown));
    QVERIFY(!beyond.shown.isEmpty());
    QVERIFY(panel.boxes[3].shown.isEmpty());
    QVERIFY(panel.boxes[3].label.isEmpty());
    QCOMPARE(panel.finding_texts.size(), qt::PreviewPane::kMostFindingLines);
    QCOMPARE(panel.finding_texts.back(), std::string("and 7 more found by check"));
    QCOMPARE(panel.finding_texts.front(), std::string("cmdBeyond x"));
    // The next panel's title lies under the first panel's lines.
    QVERIFY(pane.Panels()[1].title.top() > panel.finding_lines.back().bottom());

    PreviewBench bench;
    QTreeWidgetItem* line = bench.Line(1);
    QCOMPARE(line->toolTip(0), QString("cmdGo(2)"));
    QCOMPARE(line->toolTip(1), line->text(1));
    QCOMPARE(bench.view.list().textElideMode(), Qt::ElideRight);
  }

  // Widgets on two pages of a tab widget lie on their own pages; a scroll area whose contents keep
  // their size holds its widgets in them, so a button beyond the scroll area but inside the
  // contents is no finding.
  void containersGiveThePageAndTheScrollAreasContents() {
    QWidget form;
    form.setObjectName("frmPages");
    form.resize(600, 400);
    auto* tabs = new QTabWidget(&form);
    tabs->setObjectName("tabMain");
    tabs->setGeometry(10, 10, 300, 200);
    for (const char* name : {"txtFirst", "txtSecond"}) {
      auto* page = new QWidget;
      auto* text = new QLineEdit(page);
      text->setObjectName(name);
      text->setGeometry(10, 10, 150, 24);
      tabs->addTab(page, name);
    }
    auto* scroll = new QScrollArea(&form);
    scroll->setObjectName("scrArea");
    scroll->setGeometry(320, 10, 200, 150);
    auto* contents = new QWidget;
    contents->resize(360, 300);
    auto* far = new QPushButton("Far", contents);
    far->setObjectName("cmdFar");
    far->setGeometry(250, 10, 100, 30);
    scroll->setWidget(contents);

    qt::QtFormSite site(form, qt::QtWindowSystem::ForThisThread());
    const auto members = site.Members();
    const design::ContainerOf holders = qt::ContainersOf(members);
    QCOMPARE(holders("txtFirst").key, std::string("tabMain"));
    QCOMPARE(holders("txtFirst").page, std::optional<std::int32_t>(0));
    QCOMPARE(holders("txtSecond").page, std::optional<std::int32_t>(1));
    QVERIFY(!holders("txtSecond").area);
    const float per_x = site.screen().TwipsPerPixelX();
    const float per_y = site.screen().TwipsPerPixelY();
    const design::AreaSize area{static_cast<Twips>(360 * per_x), static_cast<Twips>(300 * per_y)};
    QCOMPARE(holders("cmdFar").key, std::string("scrArea"));
    QVERIFY(!holders("cmdFar").page);
    QVERIFY(holders("cmdFar").area == std::optional(area));

    const design::PreviewSize design_size{"design", static_cast<Twips>(form.width() * per_x),
                                          static_cast<Twips>(form.height() * per_y)};
    const ResizeObjects no_rules;
    const auto previewed =
        design::PreviewLayout(members, no_rules, {&design_size, 1}, {}, {}, holders);
    QCOMPARE(previewed.size(), std::size_t{1});
    QVERIFY(previewed.front().findings.empty());

    // A scroll area that sizes its contents to itself holds them in its own box.
    scroll->setWidgetResizable(true);
    QVERIFY(!qt::ContainersOf(site.Members())("cmdFar").area);
  }

  void theDesignSurfaceTakesNoFocusNorInputAndPicksByClick() {
    QWidget form;
    form.resize(400, 300);
    auto* name = new QLineEdit(&form);
    name->setObjectName("txtName");
    name->setGeometry(10, 10, 150, 24);
    auto* items = new QListWidget(&form);
    items->setObjectName("lstItems");
    items->setGeometry(10, 50, 150, 120);
    items->addItems({"Apples", "Pears"});
    auto* go = new QPushButton("Go", &form);
    go->setObjectName("cmdGo");
    go->setProperty("Index", 2);
    go->setGeometry(200, 200, 80, 30);
    qt::DesignSurface surface(form);
    std::vector<std::string> picked;
    surface.on_pick = [&](const std::string& key) { picked.push_back(key); };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    name->setFocus();
    items->setFocus();
    QVERIFY(!name->hasFocus());
    QVERIFY(!items->hasFocus());
    QCOMPARE(name->focusPolicy(), Qt::NoFocus);
    QTest::keyClicks(&form, "abc");
    QCOMPARE(name->text(), QString());
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(go, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(picked, (std::vector<std::string>{"txtName", "cmdGo.2"}));
    QVERIFY(!name->hasFocus());
    QCOMPARE(items->currentRow(), -1);

    surface.Outline("CMDGO.2");
    QCOMPARE(surface.outlined(), std::optional<QRect>(QRect(200, 200, 80, 30)));
    surface.Outline("");
    QVERIFY(!surface.outlined());
  }
};

int RunLivePreviewTests(int argc, char** argv) {
  LivePreviewTest suite;
  return QTest::qExec(&suite, argc, argv);
}

}  // namespace fitwell::qt_test

#include "LivePreviewTest.moc"
