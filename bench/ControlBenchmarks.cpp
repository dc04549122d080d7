// Synchronisation, saving and loading, the damaged count and the memory a form's rules hold.

#include "AllocationCounter.h"
#include "BenchForm.h"

#include <fitwell/control/FitwellInternals.h>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <limits>
#include <vector>

namespace fitwell::bench {

namespace {

void CountControls(benchmark::State& state, std::int64_t controls) {
  state.SetItemsProcessed(state.iterations() * controls);
  state.counters["time_per_control"] =
      benchmark::Counter(static_cast<double>(state.iterations() * controls),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// As rule synchronisation leaves new rules: each minimum refreshed from its control.
constexpr RuleStyle kSyncStyle{.percentage_amount = 0.5f, .use_current = kTrue};

// The bytes a form's control holds once it is loaded, synchronised and captured, per rule: the
// rules, the rule collection, the tracking records and their collection, the engine's list of
// records by position, and the control itself, whose share is negligible.
double BytesPerRule(BenchForm& form, const PropertyBag& bag, std::int32_t n) {
  const AllocationTotals before = CurrentAllocations();
  double bytes = 0;
  {
    Fitwell control(form.container());
    control.ReadProperties(bag);
    control.SyncRules(kTrue);
    if (control.ResizeObjects()->Count() != n ||
        FitwellInternals::Engine(control).ControlSizePositions()->Count() != n + 1) {
      return -1;
    }
    bytes = static_cast<double>(CurrentAllocations().live_bytes - before.live_bytes);
  }
  return bytes / n;
}

// N controls, N stored rules that all link.
void BM_SyncLinked(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  BenchForm form(n);
  const memory::InMemoryPropertyBag bag = StoredBag(n, kSyncStyle);
  const double bytes_per_rule = BytesPerRule(form, bag, n);
  if (bytes_per_rule < 0) {
    state.SkipWithError("synchronisation did not link every rule");
    return;
  }

  Fitwell control(form.container());
  control.ReadProperties(bag);
  control.SyncRules(kTrue);  // warm-up, untimed
  for (auto _ : state) control.SyncRules(kTrue);
  if (control.ResizeObjects()->Count() != n) state.SkipWithError("rules were lost");
  state.counters["bytes_per_rule"] = bytes_per_rule;
  CountControls(state, n);
}

// N stored rules whose controls are all gone: the form holds none of them, and every rule is
// dropped. Each pass needs the rules again; they are put back as the loader makes them, untimed
// (loading them from a bag would take far longer than the pass), and then before_each runs,
// untimed too.
template <class BeforeEach>
void DropRulesOfGoneControls(benchmark::State& state, BeforeEach&& before_each) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  BenchForm form(0);
  Fitwell control(form.container());
  AddStoredRules(*control.ResizeObjects(), n, kSyncStyle);
  control.SyncRules(kTrue);  // warm-up, untimed
  for (auto _ : state) {
    state.PauseTiming();
    AddStoredRules(*control.ResizeObjects(), n, kSyncStyle);
    before_each();
    state.ResumeTiming();
    control.SyncRules(kTrue);
  }
  if (control.ResizeObjects()->Count() != 0) state.SkipWithError("rules were kept");
  CountControls(state, n);
}

void BM_SyncAllGone(benchmark::State& state) {
  DropRulesOfGoneControls(state, [] {});
}

// Larger than the machine's last-level cache, so that writing it leaves no rule there.
constexpr std::size_t kEvictionBytes = std::size_t{64} << 20;
constexpr std::size_t kCacheLine = 64;

// The same with the caches emptied once the rules are put back: every N then reads its rules
// from memory, so that the cost per rule shows how the sweep grows with N apart from how many
// rules the caches happen to hold. No target; it is read beside BM_SyncAllGone.
void BM_SyncAllGoneCold(benchmark::State& state) {
  std::vector<unsigned char> eviction(kEvictionBytes);
  DropRulesOfGoneControls(state, [&] {
    for (std::size_t i = 0; i < eviction.size(); i += kCacheLine) ++eviction[i];
    benchmark::ClobberMemory();
  });
  benchmark::DoNotOptimize(eviction.data());
}

// WriteProperties of N rules into an empty in-memory bag; dropping the bag is not timed.
void BM_Save(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  BenchForm form(n);
  Fitwell control(form.container());
  control.ReadProperties(StoredBag(n));
  control.FormLoad();
  {
    memory::InMemoryPropertyBag warm_up;  // untimed
    control.WriteProperties(warm_up);
  }
  std::size_t written = 0;
  for (auto _ : state) {
    auto bag = std::make_unique<memory::InMemoryPropertyBag>();
    control.WriteProperties(*bag);
    state.PauseTiming();
    written = bag->entries().size();
    bag.reset();
    state.ResumeTiming();
  }
  if (written != 9 + 18 * static_cast<std::size_t>(n)) state.SkipWithError("entries are missing");
  CountControls(state, n);
}

// ReadProperties of N rules while the form runs; dropping the rules of the previous load is not
// timed.
void BM_Load(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  BenchForm form(n);
  const memory::InMemoryPropertyBag bag = StoredBag(n);
  Fitwell control(form.container());
  control.ReadProperties(bag);  // warm-up, untimed
  // Holds the rules of the previous load through the next one, so that they are dropped later.
  std::shared_ptr<ResizeObjects> previous = control.ResizeObjects();
  for (auto _ : state) {
    control.ReadProperties(bag);
    state.PauseTiming();
    previous = control.ResizeObjects();
    state.ResumeTiming();
  }
  if (control.ResizeObjects()->Count() != n) state.SkipWithError("rules were lost");
  CountControls(state, n);
}

// A bag whose ResizeObjectCount is the largest int32 but which holds three groups.
void BM_LoadDamagedCount(benchmark::State& state) {
  BenchForm form(3);
  memory::InMemoryPropertyBag bag;
  WriteSettings(bag, std::numeric_limits<std::int32_t>::max());
  WriteRuleGroups(bag, 1, 3, {});
  Fitwell control(form.container());
  for (auto _ : state) control.ReadProperties(bag);
  if (control.ResizeObjects()->Count() != 3) state.SkipWithError("the three rules were not loaded");
}

}  // namespace

BENCHMARK(BM_SyncLinked)->ArgsProduct({kControlCounts});
BENCHMARK(BM_SyncAllGone)->ArgsProduct({kControlCounts});
// Emptying the caches takes milliseconds, so the iterations are few and fixed.
BENCHMARK(BM_SyncAllGoneCold)->ArgsProduct({kControlCounts})->Iterations(40);
BENCHMARK(BM_Save)->ArgsProduct({kControlCounts});
BENCHMARK(BM_Load)->ArgsProduct({kControlCounts});
BENCHMARK(BM_LoadDamagedCount)->Unit(benchmark::kMicrosecond);

}  // namespace fitwell::bench
