// The live preview following one change of a rule, as the definition dialog redraws it after each
// keystroke: the pane's model (the form at its three sizes through the engine, with the check at
// each) and its painting into an offscreen image, on the generated form of N text boxes that
// BM_CheckCommand checks. Counter ratio_to_check: the time over one fitwell check of that form,
// timed here too. One frame is 16 ms.

#include "../BenchForm.h"
#include "../CommandRuns.h"
#include "QtApplication.h"

#include <cli/formfile/FormFileIo.h>
#include <fitwell/design/LayoutPreview.h>
#include <fitwell/qt/design/PreviewPane.h>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fitwell::bench {

namespace {

// A pane as large as a dialog's beside its own widgets on a desktop.
constexpr int kPaneWidth = 640;
constexpr int kPaneHeight = 800;
constexpr const char* kEditedKey = "txtField1";

// One fitwell check of the generated form of n controls, in seconds, timed once for each n; -1
// when it failed.
double CheckSeconds(std::int32_t n) {
  static std::map<std::int32_t, double> timed;
  if (const auto found = timed.find(n); found != timed.end()) return found->second;
  cli::FormFile file = BenchFormFile(n);
  file.screen.width = static_cast<float>(kFormWidth);
  file.screen.height = static_cast<float>(kFormHeight);
  const std::filesystem::path path = WorkFile("pane-check-" + std::to_string(n) + ".json");
  WriteText(path, cli::FormFileText(file));
  malloc_trim(0);
  const auto start = std::chrono::steady_clock::now();
  const int status = RunCommand({FITWELL_COMMAND_PATH, "check", path.string()});
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  return timed[n] = status == 0 || status == 1 ? taken.count() : -1.0;
}

// The generated form at design time, its Fitwell loaded from the stored rules, and a pane.
struct PaneBench {
  explicit PaneBench(std::int32_t n) : form(n) {
    form.container().set_user_mode(false);
    control.ReadProperties(StoredBag(n));
    pane.resize(kPaneWidth, kPaneHeight);
  }

  // The forms after one more keystroke in the dialog of txtField1: its width amount changes each
  // time, as a typed digit changes a minimum.
  std::vector<design::PreviewedForm> Preview() {
    const float amount = ++keystrokes % 2 == 0 ? 0.5f : 0.25f;
    const design::RuleChange change = [amount](ResizeObject& copy) {
      copy.SetWidthPercentageAmount(amount);
    };
    return design::PreviewControl(form.container().members(), control, kEditedKey, change, {},
                                  design::PixelGrid{15, 15});
  }
  void Paint(std::vector<design::PreviewedForm> forms) {
    pane.Show(std::move(forms), kEditedKey);
    QPainter painter(&image);
    pane.render(&painter);
  }

  // Made before the pane.
  struct Application {
    Application() { EnsureApplication(); }
  } application;
  BenchForm form;
  Fitwell control{form.container()};
  qt::PreviewPane pane;
  QImage image{kPaneWidth, kPaneHeight, QImage::Format_ARGB32_Premultiplied};
  std::int64_t keystrokes = 0;
};

void Report(benchmark::State& state, std::int32_t n, double seconds) {
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["time_per_control"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  const double check = CheckSeconds(n);
  if (check <= 0) {
    state.SkipWithError("fitwell check failed");
    return;
  }
  state.counters["ratio_to_check"] = seconds / static_cast<double>(state.iterations()) / check;
}

template <typename Step>
void TimeSteps(benchmark::State& state, Step step) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  PaneBench bench(n);
  if (bench.Preview().size() != 3) {
    state.SkipWithError("the preview does not show three sizes");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    step(bench);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    seconds += taken.count();
  }
  Report(state, n, seconds);
}

// The model: the three sizes through the engine and the check at each.
void BM_PaneModel(benchmark::State& state) {
  TimeSteps(state, [](PaneBench& bench) { benchmark::DoNotOptimize(bench.Preview()); });
}

// The painting: the pane's layout of the three panels and its drawing into the image, the model
// worked out beforehand, untimed.
void BM_PanePaint(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  PaneBench bench(n);
  double seconds = 0;
  for (auto _ : state) {
    std::vector<design::PreviewedForm> forms = bench.Preview();
    const auto start = std::chrono::steady_clock::now();
    bench.Paint(std::move(forms));
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    seconds += taken.count();
    state.SetIterationTime(taken.count());
  }
  Report(state, n, seconds);
}

// One keystroke followed: the model and the painting.
void BM_PaneKeystroke(benchmark::State& state) {
  TimeSteps(state, [](PaneBench& bench) { bench.Paint(bench.Preview()); });
}

}  // namespace

BENCHMARK(BM_PaneModel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanePaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PaneKeystroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace fitwell::bench
