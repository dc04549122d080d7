// The resize pass, its lower bound and the holding pass.

#include "AllocationCounter.h"
#include "BenchForm.h"

#include <fitwell/host/Conversions.h>
#include <fitwell/model/ModelInternals.h>

#include <benchmark/benchmark.h>

#include <array>

namespace fitwell::bench {

namespace {

// Nanoseconds per control per pass in the table, as a time (12.3n is 12.3 ns).
void CountControls(benchmark::State& state, std::int64_t controls) {
  state.SetItemsProcessed(state.iterations() * controls);
  state.counters["time_per_control"] =
      benchmark::Counter(static_cast<double>(state.iterations() * controls),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A Fitwell control loaded from the stored rules while its form runs, after the form's Load:
// every rule linked, the geometry captured and the first pass run.
struct LoadedForm {
  LoadedForm(std::int32_t n, RuleStyle style) : form(n), control(form.container()) {
    control.ReadProperties(StoredBag(n, style));
    control.FormLoad();
  }
  // The platform's part of a resize event: the new size, then Resize to the control.
  void ResizeTo(Twips width, Twips height) {
    form.SetSize(width, height);
    control.FormResize();
  }

  BenchForm form;
  Fitwell control;
};

// What any resize pass must ask of the host for one form change, and nothing else: per control
// and axis read the value, add the change (or its fraction) in double precision, round, write,
// and read back the two values that are recorded, kept in a plain array. No rule model, engine or
// collection: the actions and the amount are known, and no minimum is near.
class LowerBound {
 public:
  LowerBound(const BenchForm& form, Amount amount)
      : amount_(static_cast<double>(amount)), records_(form.controls().size()) {
    controls_.reserve(form.controls().size());
    for (const auto& control : form.controls()) controls_.push_back(control.get());
  }

  [[gnu::noinline]] void Pass(Twips width_change, Twips height_change) {
    const double dw = width_change;
    const double dh = height_change;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      Member& control = *controls_[i];
      // txtField1, txtField3, ... follow the whole change, the others the fraction.
      const double scale = i % 2 == 0 ? 1.0 : amount_;
      Record& record = records_[i];
      Move(control, MemberProperty::Width, dw * scale);
      ReadBack(control, MemberProperty::Width, MemberProperty::Height, record[0], record[1]);
      Move(control, MemberProperty::Height, dh * scale);
      ReadBack(control, MemberProperty::Width, MemberProperty::Height, record[0], record[1]);
      Move(control, MemberProperty::Top, dh * scale);
      ReadBack(control, MemberProperty::Top, MemberProperty::Left, record[2], record[3]);
      Move(control, MemberProperty::Left, dw * scale);
      ReadBack(control, MemberProperty::Top, MemberProperty::Left, record[2], record[3]);
    }
    benchmark::DoNotOptimize(records_.data());
  }

 private:
  using Record = std::array<Twips, 4>;
  static void Move(Member& control, MemberProperty property, double change) {
    control.WriteLength(property,
                        RoundToInt32(static_cast<double>(control.ReadLength(property)) + change));
  }
  static void ReadBack(const Member& control, MemberProperty first, MemberProperty second,
                       Twips& first_value, Twips& second_value) {
    first_value = RoundToInt32(control.ReadLength(first));
    second_value = RoundToInt32(control.ReadLength(second));
  }

  double amount_;
  std::vector<Member*> controls_;
  std::vector<Record> records_;
};

constexpr RuleStyle kResizeStyle{.percentage_amount = 0.5f};

// The form's size on pass i: its own on even passes, 150 twips smaller each way on odd ones.
Twips WidthOnPass(std::int64_t pass) {
  return pass % 2 == 1 ? kFormWidth - kSwing : kFormWidth;
}
Twips HeightOnPass(std::int64_t pass) {
  return pass % 2 == 1 ? kFormHeight - kSwing : kFormHeight;
}

// The lower bound must move the controls exactly as the engine does, or it bounds nothing.
bool LowerBoundMatchesEngine(std::int32_t n) {
  LoadedForm engine(n, kResizeStyle);
  BenchForm bare(n);
  LowerBound bound(bare, kResizeStyle.percentage_amount);
  for (std::int64_t pass = 1; pass <= 3; ++pass) {
    engine.ResizeTo(WidthOnPass(pass), HeightOnPass(pass));
    const Twips sign = pass % 2 == 1 ? -1 : 1;
    bound.Pass(sign * kSwing, sign * kSwing);
    if (GeometryOf(engine.form) != GeometryOf(bare)) return false;
  }
  return true;
}

// Both benchmarks build the same form the same way, so that the lower bound moves controls laid
// out in memory as the pass's are; the lower bound's check runs after the timing.
void BM_ResizePass(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  LoadedForm loaded(n, kResizeStyle);
  const std::vector<float> start = GeometryOf(loaded.form);
  loaded.ResizeTo(WidthOnPass(1), HeightOnPass(1));
  if (GeometryOf(loaded.form) == start) {
    state.SkipWithError("the pass moved nothing");
    return;
  }

  std::int64_t pass = 1;
  const AllocationTotals before = CurrentAllocations();
  for (auto _ : state) {
    ++pass;
    loaded.ResizeTo(WidthOnPass(pass), HeightOnPass(pass));
  }
  const AllocationTotals after = CurrentAllocations();
  state.counters["allocations_per_pass"] =
      static_cast<double>(after.allocations - before.allocations) /
      static_cast<double>(state.iterations());
  CountControls(state, n);
  if (!LowerBoundMatchesEngine(n)) {
    state.SkipWithError("the lower bound does not move the controls as the engine does");
  }
}

void BM_ResizePassLowerBound(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  LoadedForm loaded(n, kResizeStyle);
  LowerBound bound(loaded.form, kResizeStyle.percentage_amount);
  bound.Pass(-kSwing, -kSwing);
  std::int64_t pass = 1;
  for (auto _ : state) {
    ++pass;
    const Twips sign = pass % 2 == 1 ? -1 : 1;
    bound.Pass(sign * kSwing, sign * kSwing);
  }
  CountControls(state, n);
}

// With a fraction other than 1 a percentage axis does not come back to where it was when it is
// released from a hold, so alternating between two sizes would drift until nothing
// holds. At 1.0 the percentage rules take the same code path and come back exactly.
constexpr RuleStyle kHoldingStyle{.percentage_amount = 1.0f};

bool EveryAxisHeld(Fitwell& control, bool held) {
  for (const auto& rule : *control.ResizeObjects()) {
    for (const Twips hold : {rule->WidthHoldUntil(kInternal), rule->HeightHoldUntil(kInternal),
                             rule->TopHoldUntil(kInternal), rule->LeftHoldUntil(kInternal)}) {
      if ((hold != 0) != held) return false;
    }
  }
  return true;
}

void BM_HoldingPass(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  LoadedForm loaded(n, kHoldingStyle);
  const std::vector<float> start = GeometryOf(loaded.form);
  loaded.ResizeTo(kShrunkWidth, kShrunkHeight);
  const bool all_held = EveryAxisHeld(loaded.control, true);
  loaded.ResizeTo(kFormWidth, kFormHeight);
  if (!all_held || !EveryAxisHeld(loaded.control, false) || GeometryOf(loaded.form) != start) {
    state.SkipWithError("shrinking does not hold every axis, or growing back does not release it");
    return;
  }

  bool shrunk = false;
  for (auto _ : state) {
    shrunk = !shrunk;
    if (shrunk) {
      loaded.ResizeTo(kShrunkWidth, kShrunkHeight);
    } else {
      loaded.ResizeTo(kFormWidth, kFormHeight);
    }
  }
  CountControls(state, n);
}

}  // namespace

BENCHMARK(BM_ResizePass)->ArgsProduct({kControlCounts});
BENCHMARK(BM_ResizePassLowerBound)->ArgsProduct({kControlCounts});
BENCHMARK(BM_HoldingPass)->ArgsProduct({kControlCounts});

}  // namespace fitwell::bench
