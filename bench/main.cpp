// fitwell_bench: the benchmarks, then a summary of the figures that have targets.
// Google Benchmark's own flags apply (--benchmark_filter, --benchmark_out=FILE
// --benchmark_out_format=json, --benchmark_min_time, ...). It exits 1 when a benchmark's own
// check failed (an error other than "not run: ..."); timings never fail it.

#include <fitwell/Version.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The console table, and once every benchmark has run the targets, each with the
// figures it is judged by and whether it is met.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  // Google Benchmark calls this as results come in, with repetitions or aggregates grouped
  // together. The console prints them first, then each is folded into figures_, which nothing
  // reads until Finalize. A later plain run replaces an earlier one under the same key, until a
  // median takes the entry.
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      // With repetitions, the median stands for the benchmark.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      // The key is the function name and its arguments as text: BM_ResizePass/1000 is stored under
      // "BM_ResizePass" and "1000". The lookups in Finalize must spell both exactly so.
      Figure& figure = figures_[{run.run_name.function_name, run.run_name.args}];
      // Once a median is stored, a single repetition may not overwrite it.
      if (figure.from_median && !median) continue;
      figure.from_median = median;
      // A failed figure stays in the map, so that its message can be listed at the end; the tables
      // and verdicts skip it.
      figure.failed = run.error_occurred;
      figure.error = run.error_message;
      // A benchmark that says it was not run, and why, is not a fault of the code it measures.
      if (run.error_occurred && run.error_message.rfind("not run:", 0) != 0) ++faults_;
      // The adjusted time is per iteration in the run's own unit, and the multiplier is how many
      // of those units make a second: 2.5 us becomes 2.5 * 1e9 / 1e6 = 2500 ns.
      figure.ns_per_iteration =
          run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      // The entry may hold an earlier repetition's counters, and one that this run lacks must not
      // survive.
      figure.counters.clear();
      for (const auto& [name, counter] : run.counters) figure.counters[name] = counter.value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    GetOutputStream().flush();
    std::FILE* out = stdout;
    std::fprintf(out, "\nTargets\n");

    std::fprintf(out, "\n  Resize pass beside its lower bound, ns per control per pass\n");
    std::fprintf(out, "  %8s %12s %12s %8s\n", "N", "pass", "lower bound", "ratio");
    for (const std::string& n : kSizes) {
      const auto pass = PerControl("BM_ResizePass", n);
      const auto bound = PerControl("BM_ResizePassLowerBound", n);
      if (!pass || !bound) continue;
      std::fprintf(out, "  %8s %12.2f %12.2f %8.2f\n", n.c_str(), *pass, *bound, *pass / *bound);
    }
    if (const auto pass = PerControl("BM_ResizePass", "10000"),
        bound = PerControl("BM_ResizePassLowerBound", "10000");
        pass && bound) {
      Verdict("resize pass at N=10000 at most 1.5 x the lower bound", *pass / *bound <= 1.5);
    }

    std::fprintf(out, "\n  Linear cost: ns per control at N=1000 and N=100000\n");
    std::fprintf(out, "  %-26s %12s %12s %8s\n", "benchmark", "N=1000", "N=100000", "ratio");
    struct LinearCost {
      const char* name;
      bool targeted;
    };
    for (const auto [name, targeted] : {
             LinearCost{"BM_ResizePass", true},
             LinearCost{"BM_ResizePassLowerBound", false},
             LinearCost{"BM_HoldingPass", true},
             LinearCost{"BM_SyncLinked", true},
             LinearCost{"BM_SyncAllGone", true},
             LinearCost{"BM_SyncAllGoneCold", false},
             LinearCost{"BM_Save", true},
             LinearCost{"BM_Load", true},
             LinearCost{"BM_FormFileRead", true},
             LinearCost{"BM_FormFileWrite", true},
             LinearCost{"BM_EditCommand", true},
         }) {
      const auto small = PerControl(name, "1000");
      const auto large = PerControl(name, "100000");
      if (!small || !large) continue;
      const double ratio = *large / *small;
      std::fprintf(out, "  %-26s %12.2f %12.2f %8.2f%s\n", name, *small, *large, ratio,
                   targeted ? (ratio <= 1.5 ? "  met" : "  MISSED") : "  (no target)");
      if (targeted) linear_ok_ = linear_ok_ && ratio <= 1.5;
      linear_seen_ = linear_seen_ || targeted;
    }
    if (linear_seen_) Verdict("per control, N=100000 at most 1.5 x N=1000", linear_ok_);

    ReportFormFiles();

    if (const auto it = figures_.find({"BM_EditCommand", "100000"});
        it != figures_.end() && !it->second.failed) {
      const double times = it->second.counters["peak_memory_per_file_byte"];
      std::fprintf(out, "\n  fitwell edit at N=100000: peak memory %.1f x the file\n", times);
      Verdict("edit's peak memory at most 3 x the file", times <= 3);
    }

    if (const auto it = figures_.find({"BM_LoadDamagedCount", ""});
        it != figures_.end() && !it->second.failed) {
      const double us = it->second.ns_per_iteration / 1000;
      std::fprintf(out, "\n  Damaged count: %.2f us per load\n", us);
      Verdict("damaged count under 1 ms", us < 1000);
    }

    for (const auto& [key, figure] : figures_) {
      if (key.first != "BM_PreviewCommand" || figure.failed) continue;
      std::fprintf(out, "\n  Whole command, fitwell preview (%s): %.0f ms per run\n",
                   key.second.c_str(), figure.ns_per_iteration / 1e6);
    }

    ReportSuggest();

    for (const char* shape : {"", "AllAxes", "Nested"}) ReportPeers(shape);
    // At N = 10 the control's own objects, a widget of its own among them, are spread over ten
    // members; the figure is shown beside the others and not judged.
    ReportCounter("bytes_per_member", "BM_PeerFitwell", "Memory on a Qt form, bytes per member",
                  "at most 512 bytes per member at N >= 100", [](double v) { return v <= 512; },
                  {"10"});

    ReportCounter("bytes_per_rule", "BM_SyncLinked", "Memory, bytes per rule",
                  "at most 256 bytes per rule", [](double v) { return v <= 256; });
    ReportCounter("allocations_per_pass", "BM_ResizePass", "Allocations per resize pass",
                  "no allocation inside a resize pass", [](double v) { return v == 0; });

    for (const auto& [key, figure] : figures_) {
      if (!figure.failed) continue;
      std::fprintf(out, "\n  %s%s%s: %s\n", key.first.c_str(), key.second.empty() ? "" : "/",
                   key.second.c_str(), figure.error.c_str());
    }
    std::fprintf(out, "\n");
    std::fflush(out);
  }

 private:
  struct Figure {
    bool from_median = false;
    bool failed = false;
    std::string error;
    double ns_per_iteration = 0;
    std::map<std::string, double> counters;
  };

  // Time per iteration divided by N: 40000 ns at N=1000 is 40 ns. It is empty when the benchmark
  // did not run or failed, and callers then leave the row out. n must be a number, since it is
  // both part of the key and the divisor.
  std::optional<double> PerControl(const std::string& name, const std::string& n) const {
    const auto it = figures_.find({name, n});
    if (it == figures_.end() || it->second.failed) return std::nullopt;
    return it->second.ns_per_iteration / std::stod(n);
  }

  // fitwell suggest as a whole process, beside fitwell check of the same form, timed by the
  // benchmark itself.
  void ReportSuggest() {
    bool seen = false;
    for (const std::string n : {"1000", "10000"}) {
      const auto it = figures_.find({"BM_SuggestCommand", n});
      if (it == figures_.end() || it->second.failed) continue;
      if (!seen) {
        std::fprintf(stdout, "\n  Whole command, fitwell suggest beside fitwell check\n");
        std::fprintf(stdout, "  %8s %12s %14s\n", "N", "ms per run", "ratio to check");
      }
      seen = true;
      const double ms = it->second.ns_per_iteration / 1e6;
      std::fprintf(stdout, "  %8s %12.0f %14.2f\n", n.c_str(), ms,
                   it->second.counters["ratio_to_check"]);
      if (n == "10000") Verdict("fitwell suggest at N=10000 under 1 s", ms < 1000);
    }
  }

  // Real widgets on one form: Fitwell beside Qt's layout of it and beside the bare loop, the
  // hand-written handler that only sets each widget's place.
  void ReportPeers(const std::string& shape) {
    const std::string fitwell = "BM_PeerFitwell" + shape;
    const std::string layout = "BM_PeerQtLayout" + shape;
    const std::string bare = "BM_PeerBareLoop" + shape;
    bool seen = false;
    bool beside_layout = true;
    bool beside_bare = true;
    // A run of N = 10 alone, as CI's, has nothing to judge the bare-loop target by.
    bool bare_judged = false;
    for (const std::string n : {"10", "100", "1000", "10000"}) {
      const auto ours = PerControl(fitwell, n);
      const auto theirs = PerControl(layout, n);
      const auto bound = PerControl(bare, n);
      // A row needs all three figures, as both ratios are taken from it.
      if (!ours || !theirs || !bound) continue;
      if (!seen) {
        std::fprintf(stdout, "\n  Real widgets on Qt%s%s: ns per widget per resize\n",
                     shape.empty() ? "" : ", ", shape.c_str());
        std::fprintf(stdout, "  %8s %12s %12s %12s %10s %10s\n", "N", "Fitwell", "Qt layout",
                     "bare loop", "vs layout", "vs bare");
      }
      seen = true;
      std::fprintf(stdout, "  %8s %12.2f %12.2f %12.2f %10.2f %10.2f\n", n.c_str(), *ours, *theirs,
                   *bound, *ours / *theirs, *ours / *bound);
      // One size slower than the layout is enough to miss the target; N=10 counts here, though not
      // for the bare loop.
      beside_layout = beside_layout && *ours <= *theirs;
      if (n != "10") {
        bare_judged = true;
        beside_bare = beside_bare && *ours <= 1.3 * *bound;
      }
    }
    // With no complete row the flags still hold their initial true, so no verdict may be printed.
    if (!seen) return;
    Verdict("Fitwell at most 1.0 x Qt's layout at every N", beside_layout);
    if (bare_judged) Verdict("Fitwell at most 1.3 x the bare loop at N >= 100", beside_bare);
    if (const auto small = PerControl(fitwell, "100"), large = PerControl(fitwell, "10000");
        small && large) {
      std::fprintf(stdout, "  per widget, N=10000 / N=100: %.2f\n", *large / *small);
      Verdict("per widget, N=10000 at most 1.5 x N=100", *large / *small <= 1.5);
    }
  }

  // Form files read and written beside the floors: nlohmann's parser with nothing to do, and the
  // same values printed with nothing checked.
  void ReportFormFiles() {
    bool seen = false;
    bool read_ok = true;
    bool write_ok = true;
    bool judged = false;
    for (const std::string n : {"1000", "10000", "100000"}) {
      const auto read = PerControl("BM_FormFileRead", n);
      const auto tokenizer = PerControl("BM_FormFileTokenizer", n);
      const auto write = PerControl("BM_FormFileWrite", n);
      const auto floor = PerControl("BM_FormFilePrintFloor", n);
      if (!read || !tokenizer || !write || !floor) continue;
      if (!seen) {
        std::fprintf(stdout, "\n  Form files beside their floors, ns per control\n");
        std::fprintf(stdout, "  %8s %12s %12s %8s %12s %12s %8s\n", "N", "read", "tokenizer",
                     "ratio", "write", "print floor", "ratio");
      }
      seen = true;
      std::fprintf(stdout, "  %8s %12.0f %12.0f %8.2f %12.0f %12.0f %8.2f\n", n.c_str(), *read,
                   *tokenizer, *read / *tokenizer, *write, *floor, *write / *floor);
      // The smallest size is shown but not judged. Either of the larger two is enough for a
      // verdict.
      if (n == "1000") continue;
      judged = true;
      read_ok = read_ok && *read <= 2.0 * *tokenizer;
      write_ok = write_ok && *write <= 2.0 * *floor;
    }
    if (judged) {
      Verdict("read at most 2.0 x the tokenizer at N=10000 and 100000", read_ok);
      Verdict("write at most 2.0 x the print floor at N=10000 and 100000", write_ok);
    }
    // Stands outside the check above because it needs only the read benchmark, not the floors.
    ReportCounter("allocated_per_file_byte", "BM_FormFileRead",
                  "Reading a form file, bytes allocated at most per byte of the file",
                  "at most 3 bytes per byte of the file", [](double v) { return v <= 3; });
  }

  // The counter at each of kSizes, judged by check; sizes in shown_only come first, printed and
  // not judged.
  template <class Check>
  void ReportCounter(const char* counter, const char* name, const char* title, const char* target,
                     Check&& check, const std::vector<std::string>& shown_only = {}) {
    bool seen = false;
    bool judged = false;
    bool ok = true;
    // A size should not be in both lists: it would be printed twice and, being matched by value
    // below, judged neither time.
    std::vector<std::string> sizes = shown_only;
    sizes.insert(sizes.end(), kSizes.begin(), kSizes.end());
    for (const std::string& n : sizes) {
      const auto it = figures_.find({name, n});
      if (it == figures_.end() || it->second.failed) continue;
      const auto value = it->second.counters.find(counter);
      if (value == it->second.counters.end()) continue;
      if (!seen) std::fprintf(stdout, "\n  %s (%s)\n", title, name);
      seen = true;
      const bool shown = std::find(shown_only.begin(), shown_only.end(), n) != shown_only.end();
      std::fprintf(stdout, "  %8s %12.2f%s\n", n.c_str(), value->second,
                   shown ? "  (not judged)" : "");
      if (shown) continue;
      judged = true;
      ok = ok && check(value->second);
    }
    // Sizes that were only shown give no verdict.
    if (judged) Verdict(target, ok);
  }

  // Only prints. A missed target leaves faults_ alone and so does not change the exit code.
  static void Verdict(const char* target, bool met) {
    std::fprintf(stdout, "  -> %s: %s\n", target, met ? "met" : "MISSED");
  }

  // Kept as text because they are compared with the arguments in the keys of figures_.
  inline static const std::vector<std::string> kSizes = {"100", "1000", "10000", "100000"};
  // Counts runs, so a check that fails in three repetitions adds three; main asks only whether it
  // is zero.
  int faults_ = 0;

 public:
  // Benchmarks that reported an error other than "not run: ...": a check inside one failed.
  int faults() const { return faults_; }

 private:
  // Ordered by name, then by arguments compared as text, which is also the order in which failures
  // are listed.
  std::map<std::pair<std::string, std::string>, Figure> figures_;
  bool linear_ok_ = true;
  bool linear_seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // Takes the flags it knows out of argv, so whatever the next call finds left over is a mistake
  // and ends the program before anything is timed.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Has to come before the run, because the context is written out ahead of the first result.
  benchmark::AddCustomContext("fitwell_version", fitwell::kVersionText);
  // Colour only on a terminal, so that output sent to a file or pipe has no escape codes in it.
  SummaryReporter reporter(isatty(STDOUT_FILENO) != 0 ? benchmark::ConsoleReporter::OO_Color
                                                      : benchmark::ConsoleReporter::OO_None);
  // Calls ReportRuns and then Finalize on the reporter before it returns, so the fault count is
  // complete by the time it is read below.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Timings are never judged here; a failed check inside a benchmark is.
  return reporter.faults() == 0 ? 0 : 1;
}
