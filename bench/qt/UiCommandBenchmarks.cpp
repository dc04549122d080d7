// fitwell-qt check and run --print on generated Qt Designer forms of N widgets, as whole
// processes: reading and scanning the .ui, Qt's loader, the Fitwell's load and the check or the
// printed steps.

#include "../CommandRuns.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fitwell::bench {

namespace {

// Cells of line edits in columns of this many, on a form just large enough to hold them.
constexpr int kColumns = 100;
constexpr int kCellWidth = 80;
constexpr int kCellHeight = 24;
constexpr int kEditWidth = 72;
constexpr int kEditHeight = 20;

int FormWidth() {
  return kColumns * kCellWidth;
}
int FormHeight(std::int32_t n) {
  return (n + kColumns - 1) / kColumns * kCellHeight + kCellHeight;
}

std::string Rect(int x, int y, int width, int height) {
  return "<rect><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y><width>" +
         std::to_string(width) + "</width><height>" + std::to_string(height) + "</height></rect>";
}

// A form of n widgets, the most a .ui may hold at n = 100000: the form itself, a Fitwell and
// n - 2 line edits. The Fitwell leaves the form's size free (the form is larger
// than an offscreen screen) and has no stored rules: each widget gets a new rule as it loads.
std::string GeneratedUi(std::int32_t n) {
  std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmBench</class>
 <widget class="QWidget" name="frmBench">
  <property name="geometry">)" +
                     Rect(0, 0, FormWidth(), FormHeight(n)) + R"(</property>
  <widget class="fitwell::qt::FitwellWidget" name="Fitwell1">
   <property name="geometry">)" +
                     Rect(0, 0, 32, 32) + R"(</property>
   <property name="settings">
    <string notr="true">{&quot;Enabled&quot;:true,&quot;EnforceFormSize&quot;:false,&quot;UseCurrentFormSizeAsMin&quot;:false,&quot;MinFormSizeX&quot;:0,&quot;MinFormSizeY&quot;:0,&quot;MaxFormSizeX&quot;:0,&quot;MaxFormSizeY&quot;:0,&quot;UseScreenSizeAsMax&quot;:false,&quot;ResizeObjectCount&quot;:0}</string>
   </property>
  </widget>
)";
  for (std::int32_t i = 0; i + 2 < n; ++i) {
    text += "  <widget class=\"QLineEdit\" name=\"txtField" + std::to_string(i + 1) +
            "\">\n   <property name=\"geometry\">" +
            Rect(i % kColumns * kCellWidth, kCellHeight + i / kColumns * kCellHeight, kEditWidth,
                 kEditHeight) +
            "</property>\n  </widget>\n";
  }
  text += R"( </widget>
 <customwidgets>
  <customwidget>
   <class>fitwell::qt::FitwellWidget</class>
   <extends>QWidget</extends>
   <header>fitwell/qt/FitwellWidget.h</header>
  </customwidget>
 </customwidgets>
</ui>
)";
  return text;
}

// Runs the command on a generated form of N widgets and reports its time per widget and its peak
// memory per widget and over the file's size. Statuses 0 and 1 (check's findings) count as done.
void RunOnGeneratedUi(benchmark::State& state, const std::string& name,
                      const std::vector<std::string>& options) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::filesystem::path path = WorkFile(name + "-" + std::to_string(n) + ".ui");
  WriteText(path, GeneratedUi(n));
  const auto file_bytes = static_cast<double>(std::filesystem::file_size(path));
  // A process without a display draws offscreen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  malloc_trim(0);
  std::vector<std::string> arguments = {FITWELL_QT_COMMAND_PATH};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.begin() + 2, path.string());
  long peak_kilobytes = 0;
  for (auto _ : state) {
    long kilobytes = 0;
    if (const int status = RunCommand(arguments, &kilobytes); status != 0 && status != 1) {
      state.SkipWithError(("fitwell-qt " + options.front() + " failed").c_str());
      return;
    }
    peak_kilobytes = std::max(peak_kilobytes, kilobytes);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["time_per_control"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = file_bytes;
  const double peak_bytes = static_cast<double>(peak_kilobytes) * 1024;
  state.counters["peak_memory_per_file_byte"] = peak_bytes / file_bytes;
  state.counters["peak_memory_per_control"] = peak_bytes / n;
}

void BM_UiCheckCommand(benchmark::State& state) {
  RunOnGeneratedUi(state, "ui-check", {"check"});
}

// Two steps beside the load: the form a little narrower and back.
void BM_UiPrintCommand(benchmark::State& state) {
  const std::string narrower =
      std::to_string((FormWidth() - 20) * 15) + "x" +
      std::to_string(FormHeight(static_cast<std::int32_t>(state.range(0))) * 15);
  RunOnGeneratedUi(state, "ui-print", {"run", "--print", "--size", narrower});
}

}  // namespace

BENCHMARK(BM_UiCheckCommand)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_UiPrintCommand)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace fitwell::bench
