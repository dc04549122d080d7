// Fitwell beside Qt's own layouts and beside a hand-written resize handler, on the same forms of
// real widgets on Qt's offscreen platform. Each is timed from the window's resize to the last
// widget's new geometry, and afterwards every widget must be where the other two put it.
//
// Three forms, each of N text boxes in two columns that split the form's width half and half:
// - two columns: rows of a fixed height; only the width changes (BM_Peer...);
// - all axes: the rows split the form's height too, and both change, so every box moves and
//   resizes in both directions (BM_Peer...AllAxes);
// - nested: group boxes of ten boxes each, one above the other, as wide as the form
//   (BM_Peer...Nested).
// The bare loop is the lower bound: the form's resize handler calls setGeometry once per widget
// with places computed before the timing.

#include "../AllocationCounter.h"
#include "../BenchForm.h"
#include "QtApplication.h"

#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/model/ResizeObject.h>
#include <fitwell/qt/Attach.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace fitwell::bench {

namespace {

constexpr int kColumnWidth = 400;
constexpr int kRowHeight = 20;
// The narrow form is this much narrower, each column 10 pixels; on the all-axes form each row is
// also 2 pixels lower.
constexpr int kSwing = 20;
constexpr int kRowSwing = 2;
constexpr int kRowsPerGroup = 5;

enum class Shape { TwoColumns, AllAxes, Nested };

// The rule of one widget: per axis (Width, Height, Top, Left) an action and its fraction.
struct Rule {
  QString name;
  std::array<RuleAxis, 4> axes{};

  RuleAxis& Axis(Edge edge) { return axes[IndexOf(edge)]; }
};

// A form of one shape: box i in column i % 2 of row i / 2 (of its group, on the nested form).
class PeerForm {
 public:
  PeerForm(Shape shape, int n) : shape_(shape) {
    form.setObjectName("frmPeer");
    QWidget* parent = &form;
    for (int i = 0; i < n; ++i) {
      if (shape_ == Shape::Nested && i % (2 * kRowsPerGroup) == 0) {
        auto* group = new QGroupBox(&form);
        group->setObjectName(QString("grpGroup%1").arg(groups.size() + 1));
        groups.push_back(group);
        placed.push_back(group);
        parent = group;
      }
      auto* box = new QLineEdit(parent);
      box->setObjectName(QString("txtField%1").arg(i + 1));
      boxes.push_back(box);
      placed.push_back(box);
    }
    if (!groups.empty()) margins_ = groups.front()->contentsMargins();
    form.resize(Size(false));
  }

  int Rows() const { return (static_cast<int>(boxes.size()) + 1) / 2; }
  QSize Size(bool narrow) const {
    const int width = 2 * kColumnWidth + margins_.left() + margins_.right();
    const int height = shape_ == Shape::Nested ? static_cast<int>(groups.size()) * GroupHeight()
                                               : Rows() * RowHeight(narrow);
    return {width - (narrow ? kSwing : 0), height};
  }

  // Where every widget of placed goes, in its parent's coordinates.
  std::vector<QRect> Places(bool narrow) const {
    const int column = kColumnWidth - (narrow ? kSwing / 2 : 0);
    std::vector<QRect> places;
    int i = 0;
    for (const QWidget* widget : placed) {
      if (qobject_cast<const QGroupBox*>(widget) != nullptr) {
        places.emplace_back(0, static_cast<int>(places.size() - i) * GroupHeight(),
                            Size(narrow).width(), GroupHeight());
        continue;
      }
      const int row = shape_ == Shape::Nested ? i / 2 % kRowsPerGroup : i / 2;
      places.emplace_back(margins_.left() + i % 2 * column,
                          margins_.top() + row * RowHeight(narrow), column, RowHeight(narrow));
      ++i;
    }
    return places;
  }
  void Place(bool narrow) {
    const std::vector<QRect> places = Places(narrow);
    for (std::size_t i = 0; i < placed.size(); ++i) placed[i]->setGeometry(places[i]);
  }

  // Fitwell's rules of the same layout, one per widget of placed: the left column's width and the
  // right column's left and width follow half the change of the form's width; on the all-axes
  // form a box in row r of R also follows r / R of the height's change with its top and 1 / R
  // with its height; a group box follows the whole change of the width.
  std::vector<Rule> Rules() const {
    std::vector<Rule> rules;
    int i = 0;
    for (const QWidget* widget : placed) {
      Rule rule;
      rule.name = widget->objectName();
      if (qobject_cast<const QGroupBox*>(widget) != nullptr) {
        rule.Axis(Edge::Width).action = kActionWithForm;
      } else {
        const bool right = i % 2 == 1;
        rule.Axis(Edge::Width) = {.action = kActionPercentage, .amount = 0.5f};
        if (right || shape_ == Shape::AllAxes) {
          rule.Axis(Edge::Left) = {.action = kActionPercentage, .amount = right ? 0.5f : 0.0f};
        }
        if (shape_ == Shape::AllAxes) {
          const auto rows = static_cast<float>(Rows());
          rule.Axis(Edge::Height) = {.action = kActionPercentage, .amount = 1 / rows};
          rule.Axis(Edge::Top) = {.action = kActionPercentage,
                                  .amount = static_cast<float>(i / 2) / rows};
        }
        ++i;
      }
      rules.push_back(rule);
    }
    return rules;
  }

  // Qt's layouts of the same places.
  void Lay() {
    const auto grid_of = [](QWidget& holder) {
      auto* grid = new QGridLayout(&holder);
      grid->setContentsMargins(0, 0, 0, 0);
      grid->setSpacing(0);
      grid->setColumnStretch(0, 1);
      grid->setColumnStretch(1, 1);
      return grid;
    };
    if (shape_ == Shape::Nested) {
      auto* column = new QVBoxLayout(&form);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(0);
      for (QGroupBox* group : groups) {
        group->setFixedHeight(GroupHeight());
        column->addWidget(group);
        QGridLayout* grid = grid_of(*group);
        const auto inside = group->findChildren<QLineEdit*>();
        for (int i = 0; i < inside.size(); ++i) {
          inside[i]->setFixedHeight(kRowHeight);
          inside[i]->setMinimumWidth(0);
          grid->addWidget(inside[i], i / 2, i % 2);
        }
      }
      return;
    }
    QGridLayout* grid = grid_of(form);
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
      if (shape_ == Shape::AllAxes) {
        boxes[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        boxes[i]->setMinimumSize(0, 0);
        grid->setRowStretch(i / 2, 1);
      } else {
        boxes[i]->setFixedHeight(kRowHeight);
        boxes[i]->setMinimumWidth(0);
      }
      grid->addWidget(boxes[i], i / 2, i % 2);
    }
  }

  QWidget form;
  // Every widget that gets a place, each group box before its boxes.
  std::vector<QWidget*> placed;
  std::vector<QLineEdit*> boxes;
  std::vector<QGroupBox*> groups;

 private:
  int RowHeight(bool narrow) const {
    return kRowHeight - (narrow && shape_ == Shape::AllAxes ? kRowSwing : 0);
  }
  int GroupHeight() const {
    return kRowsPerGroup * kRowHeight + margins_.top() + margins_.bottom();
  }

  Shape shape_;
  QMargins margins_;
};

memory::InMemoryPropertyBag StoredRules(const std::vector<Rule>& rules) {
  memory::InMemoryPropertyBag bag;
  WriteSettings(bag, static_cast<std::int32_t>(rules.size()));
  for (std::size_t i = 0; i < rules.size(); ++i) {
    WriteRuleGroup(bag, static_cast<std::int32_t>(i + 1), rules[i].name.toStdString(),
                   rules[i].axes);
  }
  return bag;
}

// Resizes the window and lets Qt deliver what follows until the last widget has its new place;
// false when it never gets there.
bool ResizeAndSettle(PeerForm& peer, bool narrow, const QRect& last_place) {
  peer.form.resize(peer.Size(narrow));
  for (int round = 0; round < 1000; ++round) {
    if (peer.placed.back()->geometry() == last_place) return true;
    QCoreApplication::processEvents();
  }
  return false;
}

// Runs the timed resizes on a shown form, then checks that every widget is where the others put
// it.
void TimeResizes(benchmark::State& state, PeerForm& peer) {
  if (!peer.form.isVisible()) {
    peer.form.show();
    QCoreApplication::processEvents();
  }
  const QRect last_wide = peer.Places(false).back();
  const QRect last_narrow = peer.Places(true).back();
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    if (!ResizeAndSettle(peer, narrow, narrow ? last_narrow : last_wide)) {
      state.SkipWithError("the last widget never reached its new place");
      return;
    }
  }
  if (!ResizeAndSettle(peer, true, last_narrow)) return;
  const std::vector<QRect> places = peer.Places(true);
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (peer.placed[i]->geometry() != places[i]) {
      state.SkipWithError("a widget is not where the layout puts it");
      return;
    }
  }
  const auto n = static_cast<std::int64_t>(peer.boxes.size());
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["time_per_widget"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void PeerFitwell(benchmark::State& state, Shape shape) {
  EnsureApplication();
  PeerForm peer(shape, static_cast<int>(state.range(0)));
  // Fitwell takes the widgets where they stand: placed as the layout places them.
  peer.Place(false);
  const memory::InMemoryPropertyBag rules = StoredRules(peer.Rules());
  peer.form.show();
  QCoreApplication::processEvents();
  // What the control holds for each member of the shown form once loaded and through its first
  // pass: its members, rules and records.
  const AllocationTotals before = CurrentAllocations();
  const std::shared_ptr<Fitwell> control = qt::AttachFitwell(peer.form, &rules);
  if (!ResizeAndSettle(peer, false, peer.Places(false).back())) {
    state.SkipWithError("the form did not settle");
    return;
  }
  const double bytes = static_cast<double>(CurrentAllocations().live_bytes - before.live_bytes);
  TimeResizes(state, peer);
  state.counters["bytes_per_member"] = bytes / static_cast<double>(peer.placed.size());
}

void PeerQtLayout(benchmark::State& state, Shape shape) {
  EnsureApplication();
  PeerForm peer(shape, static_cast<int>(state.range(0)));
  peer.Lay();
  TimeResizes(state, peer);
}

// The form's resize handler that a developer would write by hand for this one form.
class BareLoop : public QObject {
 public:
  BareLoop(PeerForm& peer) : peer_(peer), wide_(peer.Places(false)), narrow_(peer.Places(true)) {
    peer.form.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Resize) return false;
    const std::vector<QRect>& places =
        peer_.form.width() < peer_.Size(false).width() ? narrow_ : wide_;
    for (std::size_t i = 0; i < places.size(); ++i) peer_.placed[i]->setGeometry(places[i]);
    return false;
  }

 private:
  PeerForm& peer_;
  std::vector<QRect> wide_;
  std::vector<QRect> narrow_;
};

void PeerBareLoop(benchmark::State& state, Shape shape) {
  EnsureApplication();
  PeerForm peer(shape, static_cast<int>(state.range(0)));
  peer.Place(false);
  BareLoop handler(peer);
  TimeResizes(state, peer);
}

void BM_PeerBareLoop(benchmark::State& state) {
  PeerBareLoop(state, Shape::TwoColumns);
}
void BM_PeerFitwell(benchmark::State& state) {
  PeerFitwell(state, Shape::TwoColumns);
}
void BM_PeerQtLayout(benchmark::State& state) {
  PeerQtLayout(state, Shape::TwoColumns);
}
void BM_PeerBareLoopAllAxes(benchmark::State& state) {
  PeerBareLoop(state, Shape::AllAxes);
}
void BM_PeerFitwellAllAxes(benchmark::State& state) {
  PeerFitwell(state, Shape::AllAxes);
}
void BM_PeerQtLayoutAllAxes(benchmark::State& state) {
  PeerQtLayout(state, Shape::AllAxes);
}
void BM_PeerBareLoopNested(benchmark::State& state) {
  PeerBareLoop(state, Shape::Nested);
}
void BM_PeerFitwellNested(benchmark::State& state) {
  PeerFitwell(state, Shape::Nested);
}
void BM_PeerQtLayoutNested(benchmark::State& state) {
  PeerQtLayout(state, Shape::Nested);
}

const std::vector<std::int64_t> kWidgetCounts = {10, 100, 1000, 10000};

}  // namespace

BENCHMARK(BM_PeerBareLoop)->ArgsProduct({kWidgetCounts});
BENCHMARK(BM_PeerFitwell)->ArgsProduct({kWidgetCounts});
BENCHMARK(BM_PeerQtLayout)->ArgsProduct({kWidgetCounts});
BENCHMARK(BM_PeerBareLoopAllAxes)->ArgsProduct({kWidgetCounts});
BENCHMARK(BM_PeerFitwellAllAxes)->ArgsProduct({kWidgetCounts});
BENCHMARK(BM_PeerQtLayoutAllAxes)->ArgsProduct({kWidgetCounts});
BENCHMARK(BM_PeerBareLoopNested)->ArgsProduct({kWidgetCounts});
BENCHMARK(BM_PeerFitwellNested)->ArgsProduct({kWidgetCounts});
BENCHMARK(BM_PeerQtLayoutNested)->ArgsProduct({kWidgetCounts});

}  // namespace fitwell::bench
