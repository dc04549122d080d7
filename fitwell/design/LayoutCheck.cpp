#include <fitwell/design/LayoutCheck.h>

#include <fitwell/host/TextCase.h>

#include <algorithm>
#include <cstdint>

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
  for (std::size_t i = 0; i < count; ++i) {
    const PlacedControl& control = now[i];
    const Place& place = control.place;
    Twips bound_width = form_width;
    Twips bound_height = form_height;
    const auto holder = std::find_if(now.begin(), now.end(), [&](const PlacedControl& other) {
      return !control.container.empty() && EqualIgnoringCase(other.name, control.container);
    });
    if (holder != now.end()) {
      bound_width = holder->place.width;
      bound_height = holder->place.height;
    }
    const std::string& within = holder != now.end() ? control.container : std::string();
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
    // Each pair once.
    for (std::size_t j = i + 1; j < count; ++j) {
      if (!EqualIgnoringCase(control.container, now[j].container) ||
          !Overlap(place, now[j].place) || Overlap(design[i].place, design[j].place)) {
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
