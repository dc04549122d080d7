// Fitwell beside Qt's own grid layout on the same form of N real widgets, on Qt's offscreen
// platform: two columns of text boxes that split the form's width half and half, rows of a fixed
// height. Both are timed from the window's resize to the last widget's new geometry.

#include "../BenchForm.h"

#include <fitwell/host/memory/InMemoryPropertyBag.h>
#include <fitwell/model/ResizeObject.h>
#include <fitwell/qt/Attach.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace fitwell::bench {

namespace {

constexpr int kColumnWidth = 400;
constexpr int kRowHeight = 20;
// The form alternates between its width and one this much narrower: each column 10 pixels less.
constexpr int kSwing = 20;

// The offscreen platform says so for every window it cannot give size hints; that is noise here.
void QuietWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  std::fprintf(stderr, "%s\n", qPrintable(message));
}

void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler(QuietWarnings);
  static int argc = 1;
  static char name[] = "fitwell_bench";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit Qt's own globals go before a static application object would, and
  // destroying it then crashes.
  new QApplication(argc, argv);
}

// The form with its widgets: widget i in column i % 2 of row i / 2.
struct PeerForm {
  explicit PeerForm(int n) {
    form.setObjectName("frmPeer");
    for (int i = 0; i < n; ++i) {
      auto* box = new QLineEdit(&form);
      box->setObjectName(QString("txtField%1").arg(i + 1));
      boxes.push_back(box);
    }
    form.resize(Width(false), Height());
  }
  int Rows() const { return (static_cast<int>(boxes.size()) + 1) / 2; }
  int Width(bool narrow) const { return 2 * kColumnWidth - (narrow ? kSwing : 0); }
  int Height() const { return Rows() * kRowHeight; }
  // Where both must put the last widget.
  QRect LastPlace(bool narrow) const {
    const int i = static_cast<int>(boxes.size()) - 1;
    const int column_width = Width(narrow) / 2;
    return {i % 2 * column_width, i / 2 * kRowHeight, column_width, kRowHeight};
  }
  std::vector<QRect> Geometry() const {
    std::vector<QRect> places;
    for (const QWidget* box : boxes) places.push_back(box->geometry());
    return places;
  }

  QWidget form;
  std::vector<QLineEdit*> boxes;
};

// The rules of the same layout: the left column's width and the right column's left and width
// follow half the change of the form's width; nothing else moves.
memory::InMemoryPropertyBag PeerRules(int n) {
  memory::InMemoryPropertyBag bag;
  WriteSettings(bag, static_cast<std::int32_t>(n));
  for (int i = 1; i <= n; ++i) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04d", i);
    const std::string p = prefix;
    const bool right = i % 2 == 0;
    bag.Write(p + "Active", kTrue);
    bag.Write(p + "HeightResizeAction", kActionFixed);
    bag.Write(p + "LeftPositionAction", right ? kActionPercentage : kActionFixed);
    bag.Write(p + "MinimumHeightTwips", Twips{0});
    bag.Write(p + "MinimumWidthTwips", Twips{0});
    bag.Write(p + "MinTopTwips", Twips{0});
    bag.Write(p + "MinLeftTwips", Twips{0});
    bag.Write(p + "ObjectName", "txtField" + std::to_string(i));
    bag.Write(p + "TopPositionAction", kActionFixed);
    bag.Write(p + "WidthResizeAction", kActionPercentage);
    for (const char* field :
         {"UseCurrentHeight", "UseCurrentLeft", "UseCurrentTop", "UseCurrentWidth"}) {
      bag.Write(p + field, kFalse);
    }
    for (const char* field : {"WidthPercentageAmount", "HeightPercentageAmount",
                              "TopPercentageAmount", "LeftPercentageAmount"}) {
      bag.Write(p + field, 0.5f);
    }
  }
  return bag;
}

// Resizes the window and lets Qt deliver what follows until the last widget has its new place;
// false when it never gets there.
bool ResizeAndSettle(PeerForm& peer, bool narrow) {
  peer.form.resize(peer.Width(narrow), peer.Height());
  const QRect expected = peer.LastPlace(narrow);
  for (int round = 0; round < 1000; ++round) {
    if (peer.boxes.back()->geometry() == expected) return true;
    QCoreApplication::processEvents();
  }
  return false;
}

void CountWidgets(benchmark::State& state, int n) {
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["time_per_widget"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs the timed resizes on a shown form, then checks that every widget is where the layout of
// the other benchmark puts it.
void TimeResizes(benchmark::State& state, PeerForm& peer) {
  const int n = static_cast<int>(peer.boxes.size());
  peer.form.show();
  QCoreApplication::processEvents();
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    if (!ResizeAndSettle(peer, narrow)) {
      state.SkipWithError("the last widget never reached its new place");
      return;
    }
  }
  if (!ResizeAndSettle(peer, true)) return;
  for (int i = 0; i < n; ++i) {
    const QRect place = peer.boxes[i]->geometry();
    const int column_width = peer.Width(true) / 2;
    if (place != QRect(i % 2 * column_width, i / 2 * kRowHeight, column_width, kRowHeight)) {
      state.SkipWithError("a widget is not where the two-column layout puts it");
      return;
    }
  }
  CountWidgets(state, n);
}

void BM_PeerFitwell(benchmark::State& state) {
  EnsureApplication();
  const auto n = static_cast<int>(state.range(0));
  PeerForm peer(n);
  // Fitwell takes the widgets where they stand: placed as the layout places them.
  for (int i = 0; i < n; ++i) {
    peer.boxes[i]->setGeometry(i % 2 * kColumnWidth, i / 2 * kRowHeight, kColumnWidth, kRowHeight);
  }
  const memory::InMemoryPropertyBag rules = PeerRules(n);
  const std::shared_ptr<Fitwell> control = qt::AttachFitwell(peer.form, &rules);
  TimeResizes(state, peer);
}

void BM_PeerQtLayout(benchmark::State& state) {
  EnsureApplication();
  const auto n = static_cast<int>(state.range(0));
  PeerForm peer(n);
  auto* grid = new QGridLayout(&peer.form);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  for (int i = 0; i < n; ++i) {
    peer.boxes[i]->setFixedHeight(kRowHeight);
    peer.boxes[i]->setMinimumWidth(0);
    grid->addWidget(peer.boxes[i], i / 2, i % 2);
  }
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  TimeResizes(state, peer);
}

}  // namespace

BENCHMARK(BM_PeerFitwell)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_PeerQtLayout)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace fitwell::bench
