#include <fitwell/design/LayoutCheck.h>
#include <fitwell/host/TextCase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fitwell::design {
namespace {

// Strict comparisons make touching edges no overlap: left 0 with width 10 against left 10 asks 10
// < 0 + 10, which is false. The sums are done in 64 bits, so a place near the end of the 32-bit
// range cannot overflow its right or bottom edge.
bool PlainOverlap(const Place& a, const Place& b) {
  if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
  return a.left < std::int64_t{b.left} + b.width && b.left < std::int64_t{a.left} + a.width &&
         a.top < std::int64_t{b.top} + b.height && b.top < std::int64_t{a.top} + a.height;
}

// An ordered pair: control is the one the finding is reported under, other the one it runs into.
// The defaulted comparison lets whole lists be compared, so swapped names count as a difference.
struct Overlapping {
  std::string control;
  std::string other;
  bool operator==(const Overlapping&) const = default;
};

// Every pair compared, in control order: what the check must find however it searches.
std::vector<Overlapping> PairByPair(const std::vector<PlacedControl>& design,
                                    const std::vector<PlacedControl>& now) {
  std::vector<Overlapping> found;
  for (std::size_t i = 0; i < now.size(); ++i) {
    for (std::size_t j = i + 1; j < now.size(); ++j) {
      if (!EqualIgnoringCase(now[i].container, now[j].container) || now[i].page != now[j].page ||
          !PlainOverlap(now[i].place, now[j].place) ||
          PlainOverlap(design[i].place, design[j].place)) {
        continue;
      }
      const bool only_j_moved = design[i].place == now[i].place && design[j].place != now[j].place;
      found.push_back(only_j_moved ? Overlapping{now[j].name, now[i].name}
                                   : Overlapping{now[i].name, now[j].name});
    }
  }
  return found;
}

std::vector<Overlapping> NewOverlaps(const std::vector<LayoutFinding>& findings) {
  std::vector<Overlapping> found;
  for (const LayoutFinding& finding : findings) {
    if (finding.kind == LayoutFinding::Kind::NewOverlap) {
      // This is a non-fatal check, so a wrong text is reported and the pair is still collected for
      // the comparison.
      EXPECT_EQ(finding.text, "newly overlaps " + finding.other);
      found.push_back({finding.control, finding.other});
    }
  }
  return found;
}

// A family of generated forms: controls on a coarse lattice, so that edges touch, lefts and tops
// repeat and places are shared, with sizes that can be zero or negative.
struct Shape {
  const char* name;
  std::int32_t controls;
  std::int32_t lattice;    // places lie on multiples of this
  std::int32_t spread;     // lattice points each way
  std::int32_t most_size;  // sizes from -1 to this, in lattice steps
  bool huge;               // a few controls far off and very large
};

class LayoutCheckOverlapTest : public testing::TestWithParam<Shape> {};

// The values in the braces are drawn from left to right, so a seed gives the same place on each
// run. With lattice 10, spread 6 and most_size 2, lefts and tops run from -10 to 60 and sizes from
// -10 to 20.
Place RandomPlace(std::mt19937& random, const Shape& shape) {
  std::uniform_int_distribution<std::int32_t> at(-1, shape.spread);
  std::uniform_int_distribution<std::int32_t> size(-1, shape.most_size);
  return {at(random) * shape.lattice, at(random) * shape.lattice, size(random) * shape.lattice,
          size(random) * shape.lattice};
}

TEST_P(LayoutCheckOverlapTest, FindsWhatComparingEveryPairFinds) {
  const Shape& shape = GetParam();
  // tabB is a tab strip: its controls lie on two pages, never seen together.
  const std::vector<std::string> containers = {"", "", "fraA", "FRAa", "tabB"};
  std::size_t found = 0;
  for (std::uint32_t seed = 1; seed <= 150; ++seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, containers.size() - 1);
    std::uniform_int_distribution<std::int32_t> pick_page(0, 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<PlacedControl> design;
    std::vector<PlacedControl> now;
    for (std::int32_t i = 0; i < shape.controls; ++i) {
      const std::string name = "ctl" + std::to_string(i);
      const std::string container = containers[pick(random)];
      const std::optional<std::int32_t> page =
          container == "tabB" ? std::optional(pick_page(random)) : std::nullopt;
      Place was = RandomPlace(random, shape);
      Place is = percent(random) < 30 ? was : RandomPlace(random, shape);
      if (!now.empty() && percent(random) < 25) {
        // The same places as an earlier control, or the same place now only.
        std::uniform_int_distribution<std::size_t> earlier(0, now.size() - 1);
        const std::size_t e = earlier(random);
        is = now[e].place;
        if (percent(random) < 50) was = design[e].place;
      }
      if (shape.huge && percent(random) < 5) {
        is = {std::numeric_limits<std::int32_t>::min() + 7, RandomPlace(random, shape).top,
              std::numeric_limits<Twips>::max(), shape.lattice * (shape.spread + 4)};
      }
      design.push_back({name, was, container, page});
      now.push_back({name, is, container, page});
    }
    const std::vector<Overlapping> expected = PairByPair(design, now);
    found += expected.size();
    const std::vector<LayoutFinding> all = CheckLayout(design, now, 100000, 100000);
    ASSERT_EQ(NewOverlaps(all), expected) << shape.name << ", seed " << seed;
    // The count of a check that keeps only a few is reached without listing the rest.
    ASSERT_EQ(CheckLayout(design, now, 100000, 100000, 3).count, all.size())
        << shape.name << ", seed " << seed;
  }
  // The forms are close enough for the comparison to mean something.
  EXPECT_GT(found, 150u) << shape.name;
}

INSTANTIATE_TEST_SUITE_P(GeneratedForms, LayoutCheckOverlapTest,
                         testing::Values(Shape{"touching", 30, 10, 6, 2, false},
                                         Shape{"crowded", 40, 1, 3, 3, false},
                                         Shape{"sparse", 25, 100, 20, 4, false},
                                         Shape{"mixed sizes with wide ones", 60, 5, 12, 40, false},
                                         Shape{"far off and huge", 30, 1000, 8, 3, true}),
                         [](const testing::TestParamInfo<Shape>& param_info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so "far off
                           // and huge" becomes "far_off_and_huge".
                           for (const char c : std::string(param_info.param.name))
                             name += c == ' ' ? '_' : c;
                           return name;
                         });

// The probe the search for a form's smallest size runs is clean exactly when the check finds
// nothing: on small generated forms with a frame and a tab strip among their controls (holders of
// others, FRAa being fraA), a scroll area's contents, shared places and sizes near the form's.
TEST(LayoutCheckTest, ProbeIsCleanExactlyWhenTheCheckFindsNothing) {
  const std::vector<std::string> containers = {"", "", "fraA", "FRAa", "tabB", "scrC"};
  std::size_t clean = 0;
  std::size_t seeds = 0;
  for (std::uint32_t seed = 1; seed <= 2000; ++seed, ++seeds) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, containers.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<std::int32_t> at(0, 5);
    std::uniform_int_distribution<std::int32_t> size(1, 3);
    const auto place = [&] {
      return Place{at(random) * 100, at(random) * 100, size(random) * 100, size(random) * 100};
    };
    std::vector<PlacedControl> design = {{"fraA", {0, 0, 900, 900}, "", {}, {}},
                                         {"tabB", {600, 600, 700, 700}, "", {}, {}},
                                         {"scrC", {0, 900, 600, 400}, "", {}, {}}};
    std::vector<PlacedControl> now = design;
    for (PlacedControl& holder : now) {
      if (percent(random) < 30) holder.place = place();
    }
    for (std::int32_t i = 0; i < 4; ++i) {
      const std::string container = containers[pick(random)];
      const std::optional<std::int32_t> page =
          container == "tabB" ? std::optional(std::int32_t{percent(random) % 2}) : std::nullopt;
      const std::optional<AreaSize> area =
          container == "scrC" ? std::optional(AreaSize{1000, 300}) : std::nullopt;
      Place was = place();
      Place is = percent(random) < 40 ? was : place();
      if (percent(random) < 20) {
        is = now.back().place;
        if (percent(random) < 50) was = design.back().place;
      }
      design.push_back({"ctl" + std::to_string(i), was, container, page, area});
      now.push_back({"ctl" + std::to_string(i), is, container, page, area});
    }
    std::vector<Place> places;
    for (const PlacedControl& control : now) places.push_back(control.place);
    const bool expected = CheckLayout(design, now, 1400, 1400).empty();
    ASSERT_EQ(LayoutProbe(design).Clean(places, 1400, 1400), expected) << "seed " << seed;
    clean += expected ? 1 : 0;
  }
  // Both answers are common enough for the comparison to mean something.
  EXPECT_GT(clean, seeds / 20);
  EXPECT_LT(clean, seeds - seeds / 20);
}

// The other findings keep their place in the control's own order, before its overlaps.
TEST(LayoutCheckTest, NamesEachControlsFindingsTogetherInControlOrder) {
  const std::vector<PlacedControl> design = {
      {"a", {0, 0, 10, 10}, ""}, {"b", {20, 0, 10, 10}, ""}, {"c", {40, 0, 10, 10}, ""}};
  // Control a is wide enough to reach b at 20, but with height 0 it overlaps nothing. Control b
  // now ends at 45, past the left of c at 40, and c ends at 110 on a form 100 wide.
  const std::vector<PlacedControl> now = {
      {"a", {0, 0, 25, 0}, ""}, {"b", {20, 0, 25, 10}, ""}, {"c", {40, 0, 70, 10}, ""}};
  std::vector<std::string> seen;
  for (const LayoutFinding& finding : CheckLayout(design, now, 100, 100)) {
    seen.push_back(finding.control + " " + KindName(finding.kind) + " " + finding.other);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a no-height ", "b new-overlap c", "c beyond-form "}));
}

// Hundreds of controls that all newly overlap one another, some sharing places and some beyond
// the form: what a bounded check keeps is the start of the full list, and it counts all of it.
TEST(LayoutCheckTest, ABoundedCheckKeepsTheFirstFindingsAndCountsThemAll) {
  std::vector<PlacedControl> design;
  std::vector<PlacedControl> now;
  for (std::int32_t i = 0; i < 300; ++i) {
    const std::string name = "lbl" + std::to_string(i);
    design.push_back({name, {i * 2000, 0, 1000, 1000}, ""});
    now.push_back({name, {(i % 50) * 3, i % 7 == 0 ? 99500 : 0, 1000, 1000}, ""});
  }
  const std::vector<LayoutFinding> all = CheckLayout(design, now, 100000, 100000);
  ASSERT_GT(all.size(), 300u * 299 / 3);
  for (const std::size_t most : {std::size_t{0}, std::size_t{1}, std::size_t{999},
                                 std::size_t{1000}, std::size_t{5000}, all.size() + 1}) {
    const LayoutFindings bounded = CheckLayout(design, now, 100000, 100000, most);
    EXPECT_EQ(bounded.count, all.size()) << most;
    ASSERT_EQ(bounded.first.size(), std::min(most, all.size())) << most;
    for (std::size_t i = 0; i < bounded.first.size(); ++i) {
      ASSERT_EQ(bounded.first[i].kind, all[i].kind) << most << ", finding " << i;
      ASSERT_EQ(bounded.first[i].control, all[i].control) << most << ", finding " << i;
      ASSERT_EQ(bounded.first[i].other, all[i].other) << most << ", finding " << i;
      ASSERT_EQ(bounded.first[i].text, all[i].text) << most << ", finding " << i;
    }
  }
}

}  // namespace
}  // namespace fitwell::design
