#include <fitwell/design/LayoutCheck.h>

#include <fitwell/host/TextCase.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace fitwell::design {

namespace {

// Both boxes have an area and share some of it; 64 bits, so that far-off controls cannot wrap.
bool Overlap(const Place& a, const Place& b) {
  if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
  const std::int64_t a_right = std::int64_t{a.left} + a.width;
  const std::int64_t a_bottom = std::int64_t{a.top} + a.height;
  const std::int64_t b_right = std::int64_t{b.left} + b.width;
  const std::int64_t b_bottom = std::int64_t{b.top} + b.height;
  // The comparisons are strict, so boxes that merely touch do not overlap: one spanning 0 to 100
  // and one starting at 100 fail 100 < 100.
  return a.left < b_right && b.left < a_right && a.top < b_bottom && b.top < a_bottom;
}

// Controls of the same place now, the same place at the design size, the same container and the
// same page overlap every other control alike, so the overlaps are found between their distinct
// places.
struct Group {
  Place now;
  Place design;
  std::string_view container;
  std::optional<std::int32_t> page;
  std::vector<std::size_t> members;  // in control order
};

struct GroupKey {
  const Place* now;
  const Place* design;
  std::string_view container;
  std::optional<std::int32_t> page;
};

struct GroupKeyHash {
  std::size_t operator()(const GroupKey& key) const {
    std::uint64_t hash = HashIgnoringCase(key.container);
    if (key.page) hash = (hash ^ (static_cast<std::uint32_t>(*key.page) + 1ull)) * 1099511628211ull;
    for (const Place* place : {key.now, key.design}) {
      for (const Twips value : {place->left, place->top, place->width, place->height}) {
        hash = (hash ^ static_cast<std::uint32_t>(value)) * 1099511628211ull;
      }
    }
    return static_cast<std::size_t>(hash);
  }
};

struct GroupKeyEqual {
  bool operator()(const GroupKey& a, const GroupKey& b) const {
    return *a.now == *b.now && *a.design == *b.design && a.page == b.page &&
           EqualIgnoringCase(a.container, b.container);
  }
};

std::vector<Group> GroupByPlace(std::span<const PlacedControl> design,
                                std::span<const PlacedControl> now) {
  std::vector<Group> groups;
  std::unordered_map<GroupKey, std::size_t, GroupKeyHash, GroupKeyEqual> by_key;
  by_key.reserve(now.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    const GroupKey key{&now[i].place, &design[i].place, now[i].container, now[i].page};
    const auto [found, added] = by_key.emplace(key, groups.size());
    if (added) groups.push_back({now[i].place, design[i].place, now[i].container, now[i].page, {}});
    groups[found->second].members.push_back(i);
  }
  return groups;
}

// Reorders its own copy and needs at least one length. With an even count it takes the upper
// middle: 100, 200, 300, 400 gives 300.
Twips Median(std::vector<Twips> lengths) {
  const auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
  std::nth_element(lengths.begin(), middle, lengths.end());
  return *middle;
}

// Visits the pairs of groups whose places (place_of each) overlap, each pair once (a group with
// itself too), lower group first. A uniform grid of cells the size of a typical control holds each
// place in the cells it covers, and a pair is compared only in the first cell both cover, so that
// the cost follows the number of neighbouring places rather than of all pairs; a place that covers
// many cells is compared with every other instead of filling the grid. Nothing is kept of the
// pairs: mutually overlapping places have as many as all pairs. The visit answers whether to go on;
// the answer is whether every pair was visited.
template <typename Groups, typename PlaceOf, typename Visit>
bool ForOverlappingGroups(const Groups& groups, PlaceOf place_of, Visit visit) {
  constexpr std::int64_t kMostCells = 64;
  std::vector<std::size_t> solid;  // the groups with an area, which alone can overlap
  std::vector<Twips> widths;
  std::vector<Twips> heights;
  std::int64_t origin_x = 0;
  std::int64_t origin_y = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const Place& place = place_of(groups[g]);
    if (place.width <= 0 || place.height <= 0) continue;
    origin_x = solid.empty() ? place.left : std::min<std::int64_t>(origin_x, place.left);
    origin_y = solid.empty() ? place.top : std::min<std::int64_t>(origin_y, place.top);
    solid.push_back(g);
    widths.push_back(place.width);
    heights.push_back(place.height);
  }
  if (solid.empty()) return true;
  const std::int64_t cell_width = Median(std::move(widths));
  const std::int64_t cell_height = Median(std::move(heights));

  struct Span {
    std::int64_t x0, y0, x1, y1;  // the cells covered, inclusive
  };
  struct Entry {
    std::int64_t x, y;
    std::size_t solid;  // position in solid
  };
  std::vector<Span> spans(solid.size());
  std::vector<Entry> entries;
  std::vector<std::size_t> wide;
  for (std::size_t s = 0; s < solid.size(); ++s) {
    const Place& place = place_of(groups[solid[s]]);
    const std::int64_t right = std::int64_t{place.left} + place.width;
    const std::int64_t bottom = std::int64_t{place.top} + place.height;
    const Span span{(place.left - origin_x) / cell_width, (place.top - origin_y) / cell_height,
                    (right - 1 - origin_x) / cell_width, (bottom - 1 - origin_y) / cell_height};
    spans[s] = span;
    if ((span.x1 - span.x0 + 1) * (span.y1 - span.y0 + 1) > kMostCells) {
      wide.push_back(s);
      continue;
    }
    for (std::int64_t x = span.x0; x <= span.x1; ++x) {
      for (std::int64_t y = span.y0; y <= span.y1; ++y) entries.push_back({x, y, s});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.solid < b.solid;
  });
  const auto add = [&](std::size_t a, std::size_t b) {
    return !Overlap(place_of(groups[solid[a]]), place_of(groups[solid[b]])) ||
           visit(std::min(solid[a], solid[b]), std::max(solid[a], solid[b]));
  };
  for (std::size_t first = 0; first < entries.size();) {
    std::size_t last = first;
    while (last < entries.size() && entries[last].x == entries[first].x &&
           entries[last].y == entries[first].y) {
      ++last;
    }
    for (std::size_t a = first; a < last; ++a) {
      for (std::size_t b = a + 1; b < last; ++b) {
        const Span& sa = spans[entries[a].solid];
        const Span& sb = spans[entries[b].solid];
        if (std::max(sa.x0, sb.x0) == entries[a].x && std::max(sa.y0, sb.y0) == entries[a].y &&
            !add(entries[a].solid, entries[b].solid)) {
          return false;
        }
      }
    }
    first = last;
  }
  std::vector<bool> is_wide(solid.size(), false);
  for (const std::size_t w : wide) is_wide[w] = true;
  for (const std::size_t w : wide) {
    for (std::size_t s = 0; s < solid.size(); ++s) {
      if (s != w && (!is_wide[s] || s > w) && !add(w, s)) return false;
    }
  }
  return std::all_of(solid.begin(), solid.end(), [&](std::size_t s) { return visit(s, s); });
}

using ControlPair = std::pair<std::size_t, std::size_t>;

struct OverlapPairs {
  std::vector<ControlPair> first;  // the least of them, in order
  std::uint64_t count = 0;         // all of them
};

// A place with an area as the half-open ranges it covers, in 64 bits.
struct Box {
  std::int64_t left, top, right, bottom;
};

Box BoxOf(const Place& place) {
  return {place.left, place.top, std::int64_t{place.left} + place.width,
          std::int64_t{place.top} + place.height};
}

// Sums of weights by position, added and summed in logarithmic time.
class WeightTree {
 public:
  explicit WeightTree(std::size_t size) : sums_(size + 1, 0) {}
  void Add(std::size_t at, std::uint64_t weight) {
    for (++at; at < sums_.size(); at += at & (~at + 1)) sums_[at] += weight;
  }
  // The weights added below end.
  std::uint64_t Below(std::size_t end) const {
    std::uint64_t sum = 0;
    for (; end > 0; end -= end & (~end + 1)) sum += sums_[end];
    return sum;
  }

 private:
  std::vector<std::uint64_t> sums_;
};

// For each box, the weight of the boxes wholly to its right (their left at or beyond its right)
// that also lie wholly below or wholly above it: one sweep from the right, the boxes passed held by
// their tops and by their bottoms.
std::vector<std::uint64_t> RightCornerWeights(std::span<const Box> boxes,
                                              std::span<const std::uint64_t> weights) {
  std::vector<std::int64_t> tops;
  std::vector<std::int64_t> bottoms;
  for (const Box& box : boxes) {
    tops.push_back(box.top);
    bottoms.push_back(box.bottom);
  }
  std::sort(tops.begin(), tops.end());
  std::sort(bottoms.begin(), bottoms.end());
  std::vector<std::size_t> by_left(boxes.size());
  std::vector<std::size_t> by_right(boxes.size());
  for (std::size_t b = 0; b < boxes.size(); ++b) by_left[b] = by_right[b] = b;
  std::sort(by_left.begin(), by_left.end(),
            [&](std::size_t a, std::size_t b) { return boxes[a].left > boxes[b].left; });
  std::sort(by_right.begin(), by_right.end(),
            [&](std::size_t a, std::size_t b) { return boxes[a].right > boxes[b].right; });
  WeightTree by_top(tops.size());
  WeightTree by_bottom(bottoms.size());
  std::uint64_t passed = 0;
  std::vector<std::uint64_t> corners(boxes.size(), 0);
  std::size_t next = 0;
  for (const std::size_t q : by_right) {
    for (; next < by_left.size() && boxes[by_left[next]].left >= boxes[q].right; ++next) {
      const Box& box = boxes[by_left[next]];
      const std::uint64_t weight = weights[by_left[next]];
      by_top.Add(static_cast<std::size_t>(std::lower_bound(tops.begin(), tops.end(), box.top) -
                                          tops.begin()),
                 weight);
      by_bottom.Add(
          static_cast<std::size_t>(std::lower_bound(bottoms.begin(), bottoms.end(), box.bottom) -
                                   bottoms.begin()),
          weight);
      passed += weight;
    }
    const auto below_start = static_cast<std::size_t>(
        std::lower_bound(tops.begin(), tops.end(), boxes[q].bottom) - tops.begin());
    const auto above_end = static_cast<std::size_t>(
        std::upper_bound(bottoms.begin(), bottoms.end(), boxes[q].top) - bottoms.begin());
    corners[q] = passed - by_top.Below(below_start) + by_bottom.Below(above_end);
  }
  return corners;
}

// For each box, the weight of the boxes wholly beside it on one axis: starting at or beyond its
// end, or ending at or before its start.
template <typename Start, typename End>
std::vector<std::uint64_t> ApartWeights(std::span<const Box> boxes,
                                        std::span<const std::uint64_t> weights, Start start,
                                        End end) {
  std::vector<std::pair<std::int64_t, std::uint64_t>> starts;
  std::vector<std::pair<std::int64_t, std::uint64_t>> ends;
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    starts.emplace_back(start(boxes[b]), weights[b]);
    ends.emplace_back(end(boxes[b]), weights[b]);
  }
  std::sort(starts.begin(), starts.end());
  std::sort(ends.begin(), ends.end());
  // Sums of the weights of the starts from each on, and of the ends up to each.
  std::vector<std::uint64_t> from(starts.size() + 1, 0);
  for (std::size_t s = starts.size(); s-- > 0;) from[s] = from[s + 1] + starts[s].second;
  std::vector<std::uint64_t> upto(ends.size() + 1, 0);
  for (std::size_t e = 0; e < ends.size(); ++e) upto[e + 1] = upto[e] + ends[e].second;
  std::vector<std::uint64_t> apart(boxes.size(), 0);
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    const auto after =
        std::lower_bound(starts.begin(), starts.end(), std::pair{end(boxes[b]), std::uint64_t{0}});
    const auto before =
        std::upper_bound(ends.begin(), ends.end(),
                         std::pair{start(boxes[b]), std::numeric_limits<std::uint64_t>::max()});
    apart[b] = from[static_cast<std::size_t>(after - starts.begin())] +
               upto[static_cast<std::size_t>(before - ends.begin())];
  }
  return apart;
}

// For each box, the weight of the others that it overlaps: all the others less those beside it on
// either axis, the ones beside it on both counted back once. No pair of boxes is visited, so the
// cost stays n log n however many of them overlap.
std::vector<std::uint64_t> OverlappingWeights(std::span<const Box> boxes,
                                              std::span<const std::uint64_t> weights) {
  std::uint64_t total = 0;
  for (const std::uint64_t weight : weights) total += weight;
  const std::vector<std::uint64_t> apart_x = ApartWeights(
      boxes, weights, [](const Box& b) { return b.left; }, [](const Box& b) { return b.right; });
  const std::vector<std::uint64_t> apart_y = ApartWeights(
      boxes, weights, [](const Box& b) { return b.top; }, [](const Box& b) { return b.bottom; });
  const std::vector<std::uint64_t> right = RightCornerWeights(boxes, weights);
  std::vector<Box> mirrored;
  for (const Box& box : boxes) mirrored.push_back({-box.right, box.top, -box.left, box.bottom});
  const std::vector<std::uint64_t> left = RightCornerWeights(mirrored, weights);
  std::vector<std::uint64_t> overlapping(boxes.size());
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    overlapping[b] = total - weights[b] + right[b] + left[b] - apart_x[b] - apart_y[b];
  }
  return overlapping;
}

// The groups with an area now, by the cells of a uniform grid they cover, to find the ones that
// overlap one of them; a group that covers many cells is compared with every other instead.
class NowGrid {
 public:
  NowGrid(const std::vector<Group>& groups, std::span<const std::size_t> solid) : groups_(groups) {
    std::vector<Twips> widths;
    std::vector<Twips> heights;
    for (const std::size_t g : solid) {
      origin_x_ = std::min<std::int64_t>(origin_x_, groups[g].now.left);
      origin_y_ = std::min<std::int64_t>(origin_y_, groups[g].now.top);
      widths.push_back(groups[g].now.width);
      heights.push_back(groups[g].now.height);
    }
    if (solid.empty()) return;
    cell_width_ = Median(std::move(widths));
    cell_height_ = Median(std::move(heights));
    spans_.resize(groups.size());
    for (const std::size_t g : solid) {
      const Box box = BoxOf(groups[g].now);
      const Span span{(box.left - origin_x_) / cell_width_, (box.top - origin_y_) / cell_height_,
                      (box.right - 1 - origin_x_) / cell_width_,
                      (box.bottom - 1 - origin_y_) / cell_height_};
      spans_[g] = span;
      if ((span.x1 - span.x0 + 1) * (span.y1 - span.y0 + 1) > kMostCells) {
        wide_.push_back(g);
        continue;
      }
      for (std::int64_t x = span.x0; x <= span.x1; ++x) {
        for (std::int64_t y = span.y0; y <= span.y1; ++y) entries_.push_back({x, y, g});
      }
    }
    std::sort(entries_.begin(), entries_.end());
    solid_.assign(solid.begin(), solid.end());
  }

  // Each other group with an area that g, which has one, overlaps now, once.
  template <typename Visit>
  void ForOverlapping(std::size_t g, Visit visit) const {
    const Place& place = groups_[g].now;
    const auto overlapping = [&](std::size_t h) {
      return h != g && Overlap(place, groups_[h].now);
    };
    if (std::find(wide_.begin(), wide_.end(), g) != wide_.end()) {
      for (const std::size_t h : solid_) {
        if (overlapping(h)) visit(h);
      }
      return;
    }
    const Span& own = spans_[g];
    for (std::int64_t x = own.x0; x <= own.x1; ++x) {
      for (std::int64_t y = own.y0; y <= own.y1; ++y) {
        const auto cell = std::equal_range(
            entries_.begin(), entries_.end(), Entry{x, y, 0},
            [](const Entry& a, const Entry& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        for (auto entry = cell.first; entry != cell.second; ++entry) {
          const Span& other = spans_[entry->group];
          // Seen only in the first cell both cover.
          if (std::max(own.x0, other.x0) == x && std::max(own.y0, other.y0) == y &&
              overlapping(entry->group)) {
            visit(entry->group);
          }
        }
      }
    }
    for (const std::size_t h : wide_) {
      if (overlapping(h)) visit(h);
    }
  }

 private:
  static constexpr std::int64_t kMostCells = 64;
  struct Span {
    std::int64_t x0, y0, x1, y1;  // the cells covered, inclusive
  };
  struct Entry {
    std::int64_t x, y;
    std::size_t group;
    auto operator<=>(const Entry&) const = default;
  };
  const std::vector<Group>& groups_;
  std::int64_t origin_x_ = std::numeric_limits<std::int64_t>::max();
  std::int64_t origin_y_ = std::numeric_limits<std::int64_t>::max();
  std::int64_t cell_width_ = 1;
  std::int64_t cell_height_ = 1;
  std::vector<Span> spans_;
  std::vector<Entry> entries_;
  std::vector<std::size_t> wide_;
  std::vector<std::size_t> solid_;
};

// The pairs of controls (first before second, in that order) that overlap now in the same
// container on the same page and did not at the design size: the least most of them and how many
// there are. The pairs are counted without visiting them, as those overlapping now less those that
// overlap at the design size too, which a layout that is not broken has few of; the least are
// listed from the controls that have any, so that the work stays bounded however many overlap.
OverlapPairs NewOverlapPairs(std::span<const PlacedControl> design,
                             std::span<const PlacedControl> now, std::size_t most) {
  const std::vector<Group> groups = GroupByPlace(design, now);
  // Controls are seen together only in the same container (whatever its case) on the same page.
  std::vector<std::uint32_t> side(groups.size());
  {
    std::unordered_map<std::string_view, std::uint32_t, CaseInsensitiveHash, CaseInsensitiveEqual>
        containers;
    std::map<std::pair<std::uint32_t, std::int64_t>, std::uint32_t> sides;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      const std::uint32_t container =
          containers.emplace(groups[g].container, containers.size()).first->second;
      const std::int64_t page =
          groups[g].page ? *groups[g].page : std::numeric_limits<std::int64_t>::min();
      side[g] = sides.emplace(std::pair{container, page}, sides.size()).first->second;
    }
  }
  const auto solid = [](const Place& place) { return place.width > 0 && place.height > 0; };
  const auto weight = [&](std::size_t g) -> std::uint64_t { return groups[g].members.size(); };

  // Of each group, the weight of the controls beside it it newly overlaps: first all it overlaps
  // now, its own members too.
  std::vector<std::uint64_t> fresh(groups.size(), 0);
  std::vector<std::size_t> solid_groups;
  std::vector<std::vector<std::size_t>> by_side;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!solid(groups[g].now)) continue;
    solid_groups.push_back(g);
    if (by_side.size() <= side[g]) by_side.resize(side[g] + 1);
    by_side[side[g]].push_back(g);
  }
  for (const std::vector<std::size_t>& beside : by_side) {
    std::vector<Box> boxes;
    std::vector<std::uint64_t> weights;
    for (const std::size_t g : beside) {
      boxes.push_back(BoxOf(groups[g].now));
      weights.push_back(weight(g));
    }
    const std::vector<std::uint64_t> overlapping = OverlappingWeights(boxes, weights);
    for (std::size_t b = 0; b < beside.size(); ++b) {
      fresh[beside[b]] = overlapping[b] + weights[b] - 1;
    }
  }
  // Less those it overlapped at the design size too; a group without an area now overlaps none,
  // so its design place is not searched.
  static constexpr Place kNowhere{};
  ForOverlappingGroups(
      groups,
      [&](const Group& group) -> const Place& {
        return solid(group.now) ? group.design : kNowhere;
      },
      [&](std::size_t g, std::size_t h) {
        if (side[g] != side[h] || !Overlap(groups[g].now, groups[h].now)) return true;
        if (g == h) {
          fresh[g] -= weight(g) - 1;
        } else {
          fresh[g] -= weight(h);
          fresh[h] -= weight(g);
        }
        return true;
      });
  OverlapPairs result;
  for (std::size_t g = 0; g < groups.size(); ++g) result.count += weight(g) * fresh[g];
  result.count /= 2;
  if (most == 0 || result.count == 0) return result;

  std::vector<std::size_t> group_of(now.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const std::size_t i : groups[g].members) group_of[i] = g;
  }
  const NowGrid grid(groups, solid_groups);
  // The groups each newly overlaps, found once for all its members.
  std::vector<std::optional<std::vector<std::size_t>>> partners(groups.size());
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < now.size() && result.first.size() < most; ++i) {
    const std::size_t g = group_of[i];
    if (fresh[g] == 0) continue;
    if (!partners[g]) {
      std::vector<std::size_t>& found = partners[g].emplace();
      if (!solid(groups[g].design)) found.push_back(g);
      grid.ForOverlapping(g, [&](std::size_t h) {
        if (side[h] == side[g] && !Overlap(groups[g].design, groups[h].design)) found.push_back(h);
      });
    }
    others.clear();
    for (const std::size_t h : *partners[g]) {
      const std::vector<std::size_t>& members = groups[h].members;
      others.insert(others.end(), std::upper_bound(members.begin(), members.end(), i),
                    members.end());
    }
    std::sort(others.begin(), others.end());
    for (const std::size_t j : others) {
      if (result.first.size() == most) break;
      result.first.emplace_back(i, j);
    }
  }
  return result;
}

std::string Beyond(const Place& place, Twips form_width, Twips form_height,
                   const std::string& container) {
  const std::string of = container.empty() ? "form" : container;
  std::vector<std::string> edges;
  // A negative extent counts as zero. With left 900 and width 200 in a form 1000 wide the text is
  // "right edge at 1100 of form width 1000"; an edge exactly on the border is not reported.
  const std::int64_t right = std::int64_t{place.left} + std::max(place.width, Twips{0});
  const std::int64_t bottom = std::int64_t{place.top} + std::max(place.height, Twips{0});
  if (place.left < 0) edges.push_back("left edge at " + std::to_string(place.left));
  if (place.top < 0) edges.push_back("top edge at " + std::to_string(place.top));
  if (right > form_width) {
    edges.push_back("right edge at " + std::to_string(right) + " of " + of + " width " +
                    std::to_string(form_width));
  }
  if (bottom > form_height) {
    edges.push_back("bottom edge at " + std::to_string(bottom) + " of " + of + " height " +
                    std::to_string(form_height));
  }
  std::string text;
  for (const std::string& edge : edges) text += (text.empty() ? "" : ", ") + edge;
  return text;
}

}  // namespace

const char* KindName(LayoutFinding::Kind kind) {
  switch (kind) {
    case LayoutFinding::Kind::BeyondForm:
      return "beyond-form";
    case LayoutFinding::Kind::NoWidth:
      return "no-width";
    case LayoutFinding::Kind::NoHeight:
      return "no-height";
    case LayoutFinding::Kind::NewOverlap:
      return "new-overlap";
  }
  return "?";
}

LayoutFindings CheckLayout(std::span<const PlacedControl> design,
                           std::span<const PlacedControl> now, Twips form_width, Twips form_height,
                           std::size_t most) {
  using Kind = LayoutFinding::Kind;
  const std::size_t count = std::min(design.size(), now.size());
  std::unordered_map<std::string_view, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual>
      by_name;
  for (std::size_t i = 0; i < count; ++i) by_name.emplace(now[i].name, i);

  const OverlapPairs pairs = NewOverlapPairs(design.first(count), now.first(count), most);
  auto next_pair = pairs.first.begin();
  LayoutFindings result{.count = pairs.count};
  std::vector<LayoutFinding>& findings = result.first;
  // Every finding is counted; only the first most are spelled out.
  const auto add = [&](Kind kind, const std::string& control, const std::string& other,
                       const auto& text) {
    ++result.count;
    if (findings.size() < most) findings.push_back({kind, control, other, text()});
  };

  for (std::size_t i = 0; i < count; ++i) {
    const PlacedControl& control = now[i];
    const Place& place = control.place;
    Twips bound_width = form_width;
    Twips bound_height = form_height;
    const auto holder = control.container.empty() ? by_name.end() : by_name.find(control.container);
    if (holder != by_name.end()) {
      bound_width = control.area ? control.area->width : now[holder->second].place.width;
      bound_height = control.area ? control.area->height : now[holder->second].place.height;
    }
    const std::string within = holder == by_name.end() ? std::string()
                               : control.area          ? control.container + " contents"
                                                       : control.container;
    if (const std::string edges = Beyond(place, bound_width, bound_height, within);
        !edges.empty()) {
      add(Kind::BeyondForm, control.name, {}, [&] {
        return "extends beyond the " + (within.empty() ? "form" : within) + ": " + edges;
      });
    }
    if (place.width <= 0) {
      add(Kind::NoWidth, control.name, {},
          [&] { return "has width " + std::to_string(place.width); });
    }
    if (place.height <= 0) {
      add(Kind::NoHeight, control.name, {},
          [&] { return "has height " + std::to_string(place.height); });
    }
    for (; next_pair != pairs.first.end() && next_pair->first == i; ++next_pair) {
      if (findings.size() >= most) break;
      const std::size_t j = next_pair->second;
      // Named under the control that moved onto the other, when only one of them moved.
      const bool only_other_moved = design[i].place == place && design[j].place != now[j].place;
      const std::string& mover = only_other_moved ? now[j].name : control.name;
      const std::string& other = only_other_moved ? control.name : now[j].name;
      findings.push_back({Kind::NewOverlap, mover, other, "newly overlaps " + other});
    }
  }
  return result;
}

LayoutProbe::LayoutProbe(std::span<const PlacedControl> design) {
  std::unordered_map<std::string_view, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual>
      by_name;
  for (std::size_t i = 0; i < design.size(); ++i) by_name.emplace(design[i].name, i);
  std::unordered_map<std::string_view, std::uint32_t, CaseInsensitiveHash, CaseInsensitiveEqual>
      containers;
  controls_.reserve(design.size());
  for (const PlacedControl& control : design) {
    const auto container = containers.emplace(control.container, containers.size()).first;
    std::optional<std::size_t> holder;
    if (!control.container.empty()) {
      if (const auto found = by_name.find(control.container); found != by_name.end()) {
        holder = found->second;
      }
    }
    controls_.push_back({control.place, container->second, control.page, control.area, holder});
  }
}

bool LayoutProbe::Clean(std::span<const Place> now, Twips form_width, Twips form_height) const {
  const std::size_t count = std::min(controls_.size(), now.size());
  for (std::size_t i = 0; i < count; ++i) {
    const Control& control = controls_[i];
    const Place& place = now[i];
    Twips bound_width = form_width;
    Twips bound_height = form_height;
    if (control.holder) {
      bound_width = control.area ? control.area->width : now[*control.holder].width;
      bound_height = control.area ? control.area->height : now[*control.holder].height;
    }
    if (place.width <= 0 || place.height <= 0 || place.left < 0 || place.top < 0 ||
        std::int64_t{place.left} + place.width > bound_width ||
        std::int64_t{place.top} + place.height > bound_height) {
      return false;
    }
  }
  // Every place now has an area. Controls alike in all that the check compares are one group,
  // as the check groups them: two groups that overlap now make a new overlap unless they did at
  // the design size, and a group of two or more does when its design place had no area.
  struct ProbeGroup {
    Place now;
    std::size_t first;  // its first control
    std::size_t size;
  };
  const auto same = [&](std::size_t a, std::size_t b) {
    return now[a] == now[b] && controls_[a].design == controls_[b].design &&
           controls_[a].container == controls_[b].container &&
           controls_[a].page == controls_[b].page;
  };
  const auto hash = [&](std::size_t i) {
    std::uint64_t value = controls_[i].container;
    if (controls_[i].page) {
      value = (value ^ (static_cast<std::uint32_t>(*controls_[i].page) + 1ull)) * 1099511628211ull;
    }
    for (const Place* place : {&now[i], &controls_[i].design}) {
      for (const Twips length : {place->left, place->top, place->width, place->height}) {
        value = (value ^ static_cast<std::uint32_t>(length)) * 1099511628211ull;
      }
    }
    return static_cast<std::size_t>(value);
  };
  std::vector<ProbeGroup> groups;
  std::unordered_map<std::size_t, std::size_t, decltype(hash), decltype(same)> by_control(
      count, hash, same);
  for (std::size_t i = 0; i < count; ++i) {
    const auto [found, added] = by_control.emplace(i, groups.size());
    if (added) groups.push_back({now[i], i, 0});
    ++groups[found->second].size;
  }
  return ForOverlappingGroups(
      groups, [](const ProbeGroup& group) -> const Place& { return group.now; },
      [&](std::size_t g, std::size_t h) {
        const Control& a = controls_[groups[g].first];
        const Control& b = controls_[groups[h].first];
        if (a.page != b.page || a.container != b.container || Overlap(a.design, b.design)) {
          return true;
        }
        return g == h && groups[g].size < 2;
      });
}

std::vector<LayoutFinding> CheckLayout(std::span<const PlacedControl> design,
                                       std::span<const PlacedControl> now, Twips form_width,
                                       Twips form_height) {
  return CheckLayout(design, now, form_width, form_height, std::numeric_limits<std::size_t>::max())
      .first;
}

}  // namespace fitwell::design
