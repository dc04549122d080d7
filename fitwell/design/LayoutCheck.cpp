#include <fitwell/design/LayoutCheck.h>

#include <fitwell/host/TextCase.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <unordered_map>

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

std::vector<LayoutFinding> CheckLayout(std::span<const PlacedControl> design,
                                       std::span<const PlacedControl> now, Twips form_width,
                                       Twips form_height) {
  using Kind = LayoutFinding::Kind;
  std::vector<LayoutFinding> findings;
  const std::size_t count = std::min(design.size(), now.size());
  std::unordered_map<std::string_view, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual>
      by_name;
  for (std::size_t i = 0; i < count; ++i) by_name.emplace(now[i].name, i);

  // The pairs that overlap now, each under its first control: a sweep over the left edges
  // compares a control only with those that start before it ends, so that a form of many
  // controls side by side is not checked pair by pair.
  std::vector<std::vector<std::size_t>> overlapping(count);
  std::vector<std::size_t> by_left(count);
  std::iota(by_left.begin(), by_left.end(), std::size_t{0});
  std::stable_sort(by_left.begin(), by_left.end(), [&](std::size_t a, std::size_t b) {
    return now[a].place.left < now[b].place.left;
  });
  for (std::size_t a = 0; a < count; ++a) {
    const Place& first = now[by_left[a]].place;
    const std::int64_t right = std::int64_t{first.left} + first.width;
    for (std::size_t b = a + 1; b < count && now[by_left[b]].place.left < right; ++b) {
      if (!Overlap(first, now[by_left[b]].place)) continue;
      overlapping[std::min(by_left[a], by_left[b])].push_back(std::max(by_left[a], by_left[b]));
    }
  }

  for (std::size_t i = 0; i < count; ++i) {
    const PlacedControl& control = now[i];
    const Place& place = control.place;
    Twips bound_width = form_width;
    Twips bound_height = form_height;
    const auto holder = control.container.empty() ? by_name.end() : by_name.find(control.container);
    if (holder != by_name.end()) {
      bound_width = now[holder->second].place.width;
      bound_height = now[holder->second].place.height;
    }
    const std::string& within = holder != by_name.end() ? control.container : std::string();
    if (const std::string edges = Beyond(place, bound_width, bound_height, within);
        !edges.empty()) {
      findings.push_back(
          {Kind::BeyondForm,
           control.name,
           {},
           "extends beyond the " + (within.empty() ? "form" : within) + ": " + edges});
    }
    if (place.width <= 0) {
      findings.push_back(
          {Kind::NoWidth, control.name, {}, "has width " + std::to_string(place.width)});
    }
    if (place.height <= 0) {
      findings.push_back(
          {Kind::NoHeight, control.name, {}, "has height " + std::to_string(place.height)});
    }
    std::sort(overlapping[i].begin(), overlapping[i].end());
    for (const std::size_t j : overlapping[i]) {
      if (!EqualIgnoringCase(control.container, now[j].container) ||
          Overlap(design[i].place, design[j].place)) {
        continue;
      }
      // Named under the control that moved onto the other, when only one of them moved.
      const bool only_other_moved = design[i].place == place && design[j].place != now[j].place;
      const std::string& mover = only_other_moved ? now[j].name : control.name;
      const std::string& other = only_other_moved ? control.name : now[j].name;
      findings.push_back({Kind::NewOverlap, mover, other, "newly overlaps " + other});
    }
  }
  return findings;
}

}  // namespace fitwell::design
