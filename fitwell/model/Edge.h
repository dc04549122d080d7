#pragma once

// The four axes a rule moves: two positions and two sizes of its control. kEdges is the order the
// system lists them in wherever no step fixes another.

#include <fitwell/host/MemberProperty.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace fitwell {

enum class Edge : std::uint8_t { Left, Top, Width, Height };

inline constexpr std::array<Edge, 4> kEdges = {Edge::Left, Edge::Top, Edge::Width, Edge::Height};

constexpr std::size_t IndexOf(Edge edge) {
  return static_cast<std::size_t>(edge);
}

// The property of the control that the edge reads and writes.
constexpr MemberProperty PropertyOf(Edge edge) {
  switch (edge) {
    case Edge::Left:
      return MemberProperty::Left;
    case Edge::Top:
      return MemberProperty::Top;
    case Edge::Width:
      return MemberProperty::Width;
    case Edge::Height:
      break;
  }
  return MemberProperty::Height;
}

// Left and Width follow the form's width, Top and Height its height.
constexpr bool FollowsWidth(Edge edge) {
  return edge == Edge::Left || edge == Edge::Width;
}

constexpr bool IsSize(Edge edge) {
  return edge == Edge::Width || edge == Edge::Height;
}

}  // namespace fitwell
