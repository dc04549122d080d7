#include <fitwell/design/LayoutCheck.h>

#include <fitwell/host/TextCase.h>

#include <algorithm>
#include <cstdint>
#include <limits>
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

Twips Median(std::vector<Twips> lengths) {
  const auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
  std::nth_element(lengths.begin(), middle, lengths.end());
  return *middle;
}

// Visits the pairs of groups whose places overlap now, each pair once (a group with itself too),
// lower group first. A uniform grid of cells the size of a typical control holds each place in the
// cells it covers, and a pair is compared only in the first cell both cover, so that the cost
// follows the number of neighbouring places rather than of all pairs; a place that covers many
// cells is compared with every other instead of filling the grid. Nothing is kept of the pairs:
// mutually overlapping places have as many as all pairs. The visit answers whether to go on; the
// answer is whether every pair was visited.
template <typename Groups, typename Visit>
bool ForOverlappingGroups(const Groups& groups, Visit visit) {
  constexpr std::int64_t kMostCells = 64;
  std::vector<std::size_t> solid;  // the groups with an area, which alone can overlap
  std::vector<Twips> widths;
  std::vector<Twips> heights;
  std::int64_t origin_x = 0;
  std::int64_t origin_y = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const Place& place = groups[g].now;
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
    const Place& place = groups[solid[s]].now;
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
    return !Overlap(groups[solid[a]].now, groups[solid[b]].now) ||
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

// The pairs of controls (first before second, in that order) that overlap now in the same
// container on the same page and did not at the design size: the least most of them and how many
// there are, so that what is kept stays bounded however many controls overlap.
OverlapPairs NewOverlapPairs(std::span<const PlacedControl> design,
                             std::span<const PlacedControl> now, std::size_t most) {
  const std::vector<Group> groups = GroupByPlace(design, now);
  OverlapPairs result;
  std::vector<ControlPair>& kept = result.first;
  // Once most pairs are kept, none above the greatest of them is among the least.
  std::optional<ControlPair> ceiling;
  const auto keep = [&](const ControlPair& pair) {
    if (most == 0 || (ceiling && pair > *ceiling)) return false;
    kept.push_back(pair);
    if (kept.size() > most && kept.size() - most >= std::max<std::size_t>(most, 1024)) {
      const auto last = kept.begin() + static_cast<std::ptrdiff_t>(most - 1);
      std::nth_element(kept.begin(), last, kept.end());
      kept.resize(most);
      ceiling = *std::max_element(kept.begin(), kept.end());
    }
    return true;
  };
  ForOverlappingGroups(groups, [&](std::size_t g, std::size_t h) {
    const Group& a = groups[g];
    const Group& b = groups[h];
    if (a.page != b.page || !EqualIgnoringCase(a.container, b.container) ||
        Overlap(a.design, b.design)) {
      return true;
    }
    const std::uint64_t n = a.members.size();
    result.count += g == h ? n * (n - 1) / 2 : n * b.members.size();
    // Members are in control order, so the pairs of one member of a rise with the other's, and
    // the first pair of each member of a rises with it: the first pair refused ends the rest.
    for (const std::size_t i : a.members) {
      bool kept_any = false;
      for (const std::size_t j : b.members) {
        if (g == h && j <= i) continue;
        if (!keep({std::min(i, j), std::max(i, j)})) break;
        kept_any = true;
      }
      if (!kept_any && (ceiling || most == 0)) break;
    }
    return true;
  });
  std::sort(kept.begin(), kept.end());
  if (kept.size() > most) kept.resize(most);
  return result;
}

std::string Beyond(const Place& place, Twips form_width, Twips form_height,
                   const std::string& container) {
  const std::string of = container.empty() ? "form" : container;
  std::vector<std::string> edges;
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
  return ForOverlappingGroups(groups, [&](std::size_t g, std::size_t h) {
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
