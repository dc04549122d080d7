#include <fitwell/design/RuleSuggester.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/TextCase.h>
#include <fitwell/model/Edge.h>
#include <fitwell/model/ModelInternals.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace fitwell::design {

namespace {

// A text box taller than this holds more than one line.
constexpr Twips kSingleLineHeight = 600;
// How close an edge must lie to another to keep its distance to it: a few pixels at the least,
// more on a large container.
constexpr Twips kNearTwips = 480;
constexpr Twips kNearShare = 20;
// The part of a form's outer size and of a container's box that its frame, caption or tabs take,
// about: what lies that close to the far side of it lies against it.
constexpr Twips kFormFrameWidth = 120;
constexpr Twips kFormFrameHeight = 600;
constexpr Twips kContainerFrameWidth = 60;
constexpr Twips kContainerFrameHeight = 360;
// The smallest length a growing control is left with when the host knows no size hint for it:
// about an inch wide, half an inch high, or its design length when that is smaller.
constexpr Twips kUsableWidth = 1440;
constexpr Twips kUsableHeight = 720;
// What a minimum box of the definition dialog holds.
constexpr Twips kLargestMinimum = 99999;
// The fractions the definition dialog offers, as OK stores them.
constexpr std::array<Amount, 5> kAmounts = {0.75f, 0.6666f, 0.5f, 0.3333f, 0.25f};
constexpr double kAmountTolerance = 0.002;

bool IsOneOf(std::string_view type, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view name) { return EqualIgnoringCase(type, name); });
}

// The fraction an axis follows: 1 the whole change, 0 none.
double FractionOf(const SuggestedAxis& axis) {
  if (axis.action == 0) return 0;
  if (axis.action == 2) return axis.amount;
  return 1;
}

// The dialog's choice nearest a fraction of the form's change, if one is near enough.
std::optional<SuggestedAxis> AxisFollowing(double fraction) {
  if (std::abs(fraction) < kAmountTolerance) return SuggestedAxis{};
  if (std::abs(fraction - 1) < kAmountTolerance) return SuggestedAxis{.action = 1};
  for (const Amount amount : kAmounts) {
    if (std::abs(fraction - amount) < kAmountTolerance) {
      return SuggestedAxis{.action = 2, .amount = amount};
    }
  }
  return std::nullopt;
}

// The nearest choice to a fraction that no choice is near, which leaves the findings to say how
// far off it is.
SuggestedAxis NearestAxis(double fraction) {
  if (const auto exact = AxisFollowing(fraction)) return *exact;
  SuggestedAxis best{.action = 1};
  double distance = std::abs(fraction - 1);
  for (const Amount amount : kAmounts) {
    if (std::abs(fraction - amount) < distance) {
      distance = std::abs(fraction - amount);
      best = SuggestedAxis{.action = 2, .amount = amount};
    }
  }
  if (std::abs(fraction) < distance) best = SuggestedAxis{};
  return best;
}

struct Span {
  Twips start = 0;
  Twips length = 0;
  std::int64_t End() const { return std::int64_t{start} + length; }
};

Span AlongX(const Place& place) {
  return {place.left, place.width};
}
Span AlongY(const Place& place) {
  return {place.top, place.height};
}

bool Across(const Span& a, const Span& b) {
  return a.start < b.End() && b.start < a.End();
}

// A length along or across that is not positive: such a member meets the others only by the
// comparisons themselves, so its row is laid out pair by pair.
bool HasNoLength(const Span& span) {
  return span.length <= 0;
}

// The extents across of one row, with a value for each of those added, combined by Op (a sum, or
// the greatest): the combination over the added extents that share some length with a given
// one. An added extent shares with it when it starts within it, or starts before it and reaches
// past its start; both hold only for extents with a length, which the rows that use it have.
// Two trees over the extents' starts, one by where each added extent starts and one by the
// starts it covers, so that adding and asking each take the logarithm of the row's length.
template <typename T, typename Op>
class AcrossIndex {
 public:
  AcrossIndex(std::span<const Span> extents, T identity) : extents_(extents), identity_(identity) {
    starts_.reserve(extents.size());
    for (const Span& extent : extents) starts_.push_back(extent.start);
    std::sort(starts_.begin(), starts_.end());
    starts_.erase(std::unique(starts_.begin(), starts_.end()), starts_.end());
    size_ = starts_.size();
    begun_.assign(2 * size_, identity);
    covering_.assign(2 * size_, identity);
  }

  void Add(std::size_t r, T value) {
    const Span& extent = extents_[r];
    for (std::size_t i = FirstAtOrAfter(extent.start) + size_; i > 0; i >>= 1) {
      begun_[i] = Op{}(begun_[i], value);
    }
    std::size_t low = FirstAfter(extent.start) + size_;
    std::size_t high = FirstAtOrAfter(extent.End()) + size_;
    for (; low < high; low >>= 1, high >>= 1) {
      if (low & 1) {
        covering_[low] = Op{}(covering_[low], value);
        ++low;
      }
      if (high & 1) {
        --high;
        covering_[high] = Op{}(covering_[high], value);
      }
    }
  }

  T Sharing(std::size_t r) const {
    const Span& extent = extents_[r];
    T result = identity_;
    std::size_t low = FirstAtOrAfter(extent.start) + size_;
    std::size_t high = FirstAtOrAfter(extent.End()) + size_;
    for (std::size_t i = low; i > 0; i >>= 1) result = Op{}(result, covering_[i]);
    for (; low < high; low >>= 1, high >>= 1) {
      if (low & 1) result = Op{}(result, begun_[low++]);
      if (high & 1) result = Op{}(result, begun_[--high]);
    }
    return result;
  }

 private:
  std::size_t FirstAtOrAfter(std::int64_t value) const {
    return static_cast<std::size_t>(std::lower_bound(starts_.begin(), starts_.end(), value) -
                                    starts_.begin());
  }
  std::size_t FirstAfter(std::int64_t value) const {
    return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), value) -
                                    starts_.begin());
  }

  std::span<const Span> extents_;
  T identity_;
  std::vector<std::int64_t> starts_;
  std::size_t size_ = 0;
  std::vector<T> begun_;     // by where an added extent starts, summed up the tree
  std::vector<T> covering_;  // on the nodes that make up the starts an added extent covers
};

struct Count {
  std::int32_t operator()(std::int32_t a, std::int32_t b) const { return a + b; }
};

struct Greatest {
  double operator()(double a, double b) const { return std::max(a, b); }
};

// A count for each of a sequence's positions, and the sum over a range of them.
class Counts {
 public:
  explicit Counts(std::size_t size) : sums_(size + 1, 0) {}

  void Add(std::size_t position, std::int32_t value) {
    for (std::size_t i = position + 1; i < sums_.size(); i += i & (~i + 1)) sums_[i] += value;
  }
  // The sum over the positions from first up to, not including, last.
  std::int32_t Sum(std::size_t first, std::size_t last) const {
    return Before(last) - Before(first);
  }

 private:
  std::int32_t Before(std::size_t end) const {
    std::int32_t sum = 0;
    for (std::size_t i = end; i > 0; i -= i & (~i + 1)) sum += sums_[i];
    return sum;
  }

  std::vector<std::int32_t> sums_;
};

// The growing candidates of a row still in play, by their extents across: those that share some
// length with an extent are found in the logarithm of the row's length for each one found.
class CandidateIndex {
 public:
  CandidateIndex(const std::vector<std::size_t>& candidates, std::span<const Span> extents)
      : extents_(extents), remaining_(extents.size(), false) {
    by_start_ = candidates;
    std::sort(by_start_.begin(), by_start_.end(),
              [&](std::size_t a, std::size_t b) { return extents[a].start < extents[b].start; });
    leaves_ = 1;
    while (leaves_ < by_start_.size()) leaves_ *= 2;
    ends_.assign(2 * leaves_, kGone);
    for (std::size_t k = 0; k < by_start_.size(); ++k) {
      ends_[leaves_ + k] = extents[by_start_[k]].End();
      remaining_[by_start_[k]] = true;
    }
    for (std::size_t node = leaves_; node-- > 1;) {
      ends_[node] = std::max(ends_[2 * node], ends_[2 * node + 1]);
    }
    place_.resize(extents.size());
    for (std::size_t k = 0; k < by_start_.size(); ++k) place_[by_start_[k]] = k;
  }

  bool Remaining(std::size_t r) const { return remaining_[r]; }

  void Remove(std::size_t r) {
    if (!remaining_[r]) return;
    remaining_[r] = false;
    std::size_t node = leaves_ + place_[r];
    ends_[node] = kGone;
    for (node /= 2; node > 0; node /= 2) {
      ends_[node] = std::max(ends_[2 * node], ends_[2 * node + 1]);
    }
  }

  // The candidates still in play whose extents share some length with extent, in row order.
  std::vector<std::size_t> Sharing(const Span& extent) const {
    std::vector<std::size_t> found;
    const auto limit = static_cast<std::size_t>(
        std::partition_point(by_start_.begin(), by_start_.end(),
                             [&](std::size_t r) { return extents_[r].start < extent.End(); }) -
        by_start_.begin());
    Collect(1, 0, leaves_, limit, extent.start, found);
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  static constexpr std::int64_t kGone = std::numeric_limits<std::int64_t>::min();

  void Collect(std::size_t node, std::size_t first, std::size_t last, std::size_t limit,
               std::int64_t start, std::vector<std::size_t>& found) const {
    if (first >= limit || ends_[node] <= start) return;
    if (last - first == 1) {
      found.push_back(by_start_[first]);
      return;
    }
    const std::size_t middle = first + (last - first) / 2;
    Collect(2 * node, first, middle, limit, start, found);
    Collect(2 * node + 1, middle, last, limit, start, found);
  }

  std::span<const Span> extents_;
  std::vector<bool> remaining_;
  std::vector<std::size_t> by_start_;  // the candidates, by where their extents start
  std::vector<std::size_t> place_;     // each candidate's position in by_start_
  std::size_t leaves_ = 1;
  std::vector<std::int64_t> ends_;  // the furthest end in each subtree, of those remaining
};

// One axis of the analysis: horizontal (Left and Width) or vertical (Top and Height).
struct Direction {
  Edge position;
  Edge size;
  Span (*along)(const Place&);
  Span (*across)(const Place&);
};

constexpr Direction kHorizontal{Edge::Left, Edge::Width, AlongX, AlongY};
constexpr Direction kVertical{Edge::Top, Edge::Height, AlongY, AlongX};

struct Suggester {
  std::span<const SuggestMember> members;
  // Per member, the fraction of the form's change its position and size follow.
  std::vector<std::array<double, 4>> follows;
  std::unordered_map<std::string_view, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual>
      by_key;
  // The members each member holds, in member order; the form's last.
  std::vector<std::vector<std::size_t>> held;
  // Per member, whether growing in height gives it more room, once asked.
  enum Answer : std::int8_t { kUnknown, kNo, kYes };
  std::vector<Answer> uses_height;

  bool Grows(std::size_t i, const Direction& d) {
    switch (members[i].kind) {
      case MemberKind::KeepsSize:
        return false;
      case MemberKind::SingleLine:
        return d.size == Edge::Width;
      case MemberKind::Growing:
      case MemberKind::Container:
        return true;
    }
    return false;
  }

  // Whether growing in this direction gives the member more room to use: a container only when
  // it holds something that grows the same way. A container that would not is sized to match
  // what lies beside it, and never takes growth from one that would.
  bool Uses(std::size_t i, const Direction& d) {
    if (members[i].kind != MemberKind::Container || d.size == Edge::Width) return Grows(i, d);
    if (held[i].empty()) return true;
    // Asked of every candidate of every row: each container's answer is worked out once.
    if (uses_height.empty()) uses_height.assign(members.size(), kUnknown);
    if (uses_height[i] == kUnknown) {
      uses_height[i] = std::any_of(held[i].begin(), held[i].end(),
                                   [&](std::size_t child) { return Uses(child, d); })
                           ? kYes
                           : kNo;
    }
    return uses_height[i] == kYes;
  }

  // The members of one container and page along one direction, extent the length of what holds
  // them and share the fraction of the form's change that length follows.
  void Lay(const std::vector<std::size_t>& group, const Direction& d, Twips extent, double share) {
    if (share <= 0) return;
    const Twips near = std::max(kNearTwips, extent / kNearShare);
    // Rows: members whose extents across overlap, directly or through others.
    std::vector<std::size_t> order = group;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return d.across(members[a].place).start < d.across(members[b].place).start;
    });
    for (std::size_t first = 0; first < order.size();) {
      std::int64_t row_end = d.across(members[order[first]].place).End();
      std::size_t last = first + 1;
      while (last < order.size() && d.across(members[order[last]].place).start < row_end) {
        row_end = std::max(row_end, d.across(members[order[last]].place).End());
        ++last;
      }
      LayRow({order.begin() + static_cast<std::ptrdiff_t>(first),
              order.begin() + static_cast<std::ptrdiff_t>(last)},
             d, extent, share, near);
      first = last;
    }
  }

  // How members side by side share the growth: by their lengths, as near as the dialog's amounts
  // come, adding up to share; the first alone takes it all when no amounts add up.
  std::vector<double> Shares(const std::vector<std::size_t>& peers,
                             const std::vector<std::size_t>& row, const Direction& d,
                             double share) const {
    const std::size_t count = peers.size();
    if (count == 1) return {share};
    std::vector<double> lengths;
    double total = 0;
    for (const std::size_t r : peers) {
      lengths.push_back(d.along(members[row[r]].place).length);
      total += lengths.back();
    }
    if (count == 2 && total > 0) {
      std::optional<double> best;
      for (const Amount first : kAmounts) {
        const double second = share - first;
        if (second <= 0 || !AxisFollowing(second)) continue;
        if (!best || std::abs(first - share * lengths[0] / total) <
                         std::abs(*best - share * lengths[0] / total)) {
          best = first;
        }
      }
      if (best) return {*best, share - *best};
    }
    const double each = share / static_cast<double>(count);
    if (AxisFollowing(each)) return std::vector<double>(count, each);
    std::vector<double> alone(count, 0);
    alone[std::max_element(lengths.begin(), lengths.end()) - lengths.begin()] = share;
    return alone;
  }

  void LayRow(std::vector<std::size_t> row, const Direction& d, Twips extent, double share,
              Twips near) {
    std::sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) {
      return d.along(members[a].place).start < d.along(members[b].place).start;
    });
    const std::size_t count = row.size();
    std::vector<Span> along(count);
    std::vector<Span> across(count);
    for (std::size_t r = 0; r < count; ++r) {
      along[r] = d.along(members[row[r]].place);
      across[r] = d.across(members[row[r]].place);
    }
    // With every length positive, a member in line after another starts after it in the row, and
    // those in line with a member, or near it, are found through the indexes in the logarithm of
    // the row's length: a row of thousands of controls side by side takes no longer than a sort.
    const bool indexed = std::none_of(along.begin(), along.end(), HasNoLength) &&
                         std::none_of(across.begin(), across.end(), HasNoLength);
    std::vector<std::size_t> by_end(count);
    std::vector<std::size_t> by_start(count);
    if (indexed) {
      std::iota(by_end.begin(), by_end.end(), std::size_t{0});
      by_start = by_end;
      std::sort(by_end.begin(), by_end.end(),
                [&](std::size_t a, std::size_t b) { return along[a].End() > along[b].End(); });
      std::sort(by_start.begin(), by_start.end(),
                [&](std::size_t a, std::size_t b) { return along[a].start > along[b].start; });
    }
    const auto in_line = [&](std::size_t before, std::size_t after) {
      return along[before].End() <= along[after].start && Across(across[before], across[after]);
    };
    const auto alike = [&](std::size_t r, std::size_t s) {
      return members[row[r]].kind == members[row[s]].kind && across[r].length == across[s].length;
    };
    // Which members reach the far edge: near it, or near a member beside them that does. Those
    // near it, or in a line of like members near it (a row of buttons), are held to it.
    std::vector<bool> reaches(count, false);
    std::vector<bool> anchored(count, false);
    if (indexed) {
      // From the far edge back, the members that start near each one's end are those of a window
      // that moves back with it.
      AcrossIndex<std::int32_t, Count> reaching(across, 0);
      // Like members share some length across when they start less than their length apart.
      const auto alike_key = [&](std::size_t r) {
        return std::tuple(members[row[r]].kind, across[r].length, across[r].start);
      };
      std::vector<std::size_t> by_alike(count);
      std::iota(by_alike.begin(), by_alike.end(), std::size_t{0});
      std::sort(by_alike.begin(), by_alike.end(),
                [&](std::size_t a, std::size_t b) { return alike_key(a) < alike_key(b); });
      std::vector<std::size_t> alike_place(count);
      for (std::size_t k = 0; k < count; ++k) alike_place[by_alike[k]] = k;
      Counts anchoring(count);
      const auto change = [&](std::size_t s, std::int32_t by) {
        if (reaches[s]) reaching.Add(s, by);
        if (anchored[s]) anchoring.Add(alike_place[s], by);
      };
      const auto first_alike = [&](const auto& key) {
        return static_cast<std::size_t>(
            std::partition_point(by_alike.begin(), by_alike.end(),
                                 [&](std::size_t s) { return alike_key(s) < key; }) -
            by_alike.begin());
      };
      std::size_t entered = 0;
      std::size_t left = 0;
      for (const std::size_t r : by_end) {
        const std::int64_t end = along[r].End();
        for (; entered < count && along[by_start[entered]].start >= end; ++entered) {
          change(by_start[entered], 1);
        }
        for (; left < entered && along[by_start[left]].start - end > near; ++left) {
          change(by_start[left], -1);
        }
        reaches[r] = anchored[r] = extent - end <= near;
        reaches[r] = reaches[r] || reaching.Sharing(r) > 0;
        const auto [kind, length, start] = alike_key(r);
        const std::size_t first = first_alike(std::tuple(kind, length, start - length + 1));
        const std::size_t last = first_alike(std::tuple(kind, length, start + length));
        anchored[r] = anchored[r] || anchoring.Sum(first, last) > 0;
      }
    } else {
      for (std::size_t r = count; r-- > 0;) {
        const std::int64_t end = along[r].End();
        reaches[r] = anchored[r] = extent - end <= near;
        for (std::size_t s = r + 1; s < count; ++s) {
          const std::int64_t gap = along[s].start - end;
          if (gap < 0 || gap > near || !Across(across[r], across[s])) continue;
          reaches[r] = reaches[r] || reaches[s];
          anchored[r] = anchored[r] || (anchored[s] && alike(r, s));
        }
      }
    }
    std::vector<double> grow(count, 0);
    std::vector<std::size_t> candidates;
    for (std::size_t r = 0; r < count; ++r) {
      const std::size_t i = row[r];
      if (members[i].kept || !Grows(i, d) || !reaches[r]) continue;
      if (along[r].start <= near && extent - along[r].End() <= near) {
        grow[r] = share;  // spans what holds it
      } else {
        candidates.push_back(r);
      }
    }
    const auto single_line = [&](std::size_t r) {
      return members[row[r]].kind == MemberKind::SingleLine;
    };
    std::vector<bool> uses(count, false);
    for (const std::size_t r : candidates) uses[r] = Uses(row[r], d);
    // The largest candidate grows, sharing with those beside it of its sort and of a like size (a
    // box half as wide, a list a third);
    // then the largest of those in no line with a growing one, and so on.
    std::vector<std::size_t> by_choice = candidates;
    std::sort(by_choice.begin(), by_choice.end(), [&](std::size_t a, std::size_t b) {
      if (uses[a] != uses[b]) return static_cast<bool>(uses[a]);
      return along[a].length > along[b].length || (along[a].length == along[b].length && a > b);
    });
    CandidateIndex remaining(candidates, across);
    for (std::size_t next = 0;;) {
      while (next < by_choice.size() && !remaining.Remaining(by_choice[next])) ++next;
      if (next == by_choice.size()) break;
      const std::size_t primary = by_choice[next];
      // Only a candidate sharing some length across with the largest is beside it, unless a
      // length is not positive.
      std::vector<std::size_t> sharing;
      if (indexed) {
        sharing = remaining.Sharing(across[primary]);
      } else {
        std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(sharing),
                     [&](std::size_t r) { return remaining.Remaining(r); });
      }
      std::vector<std::size_t> peers;
      std::int64_t previous_end = std::numeric_limits<std::int64_t>::min();
      for (const std::size_t r : sharing) {
        const Span& a = across[r];
        const Span& p = across[primary];
        const std::int64_t shared =
            std::min(a.End(), p.End()) - std::max<std::int64_t>(a.start, p.start);
        const bool beside =
            r == primary || (shared * 2 >= std::min(a.length, p.length) &&
                             along[r].length * (single_line(r) ? 2 : 3) >= along[primary].length &&
                             single_line(r) == single_line(primary) && uses[r] == uses[primary]);
        if (!beside || along[r].start < previous_end) continue;
        peers.push_back(r);
        previous_end = along[r].End();
      }
      const std::vector<double> shares = Shares(peers, row, d, share);
      for (std::size_t p = 0; p < peers.size(); ++p) grow[peers[p]] = shares[p];
      for (const std::size_t g : peers) {
        for (const std::size_t r : remaining.Sharing(across[g])) {
          if (in_line(g, r) || in_line(r, g)) remaining.Remove(r);
        }
        remaining.Remove(g);
      }
    }
    for (std::size_t r = 0; r < count; ++r) {
      if (members[row[r]].kept) grow[r] = follows[row[r]][IndexOf(d.size)];
    }
    // A value that is no number never wins the greatest, as it never wins a comparison.
    const auto offer = [](AcrossIndex<double, Greatest>& index, std::size_t r, double value) {
      if (!std::isnan(value)) index.Add(r, value);
    };
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    // How much the members after each one grow, along the line to the far edge.
    std::vector<double> after(count, 0);
    if (indexed) {
      AcrossIndex<double, Greatest> later(across, kNone);
      std::size_t entered = 0;
      for (const std::size_t r : by_end) {
        for (; entered < count && along[by_start[entered]].start >= along[r].End(); ++entered) {
          const std::size_t s = by_start[entered];
          offer(later, s, grow[s] + after[s]);
        }
        after[r] = std::max(0.0, later.Sharing(r));
      }
    } else {
      for (std::size_t r = count; r-- > 0;) {
        for (std::size_t s = r + 1; s < count; ++s) {
          if (in_line(r, s)) after[r] = std::max(after[r], grow[s] + after[s]);
        }
      }
    }
    // Each member moves at least as far as the right (bottom) end of every member before it
    // across from it, so that they never meet; a member that reaches the far edge without
    // growing keeps its distance to it, less what grows between.
    std::vector<double> move(count, 0);
    std::optional<AcrossIndex<double, Greatest>> earlier;
    if (indexed) earlier.emplace(across, kNone);
    std::size_t ended = count;  // by_end from its end: the members by where they end
    for (std::size_t r = 0; r < count; ++r) {
      const std::size_t i = row[r];
      if (earlier) {
        for (; ended > 0 && along[by_end[ended - 1]].End() <= along[r].start; --ended) {
          const std::size_t s = by_end[ended - 1];
          offer(*earlier, s, move[s] + grow[s]);
        }
      }
      if (members[i].kept) {
        move[r] = follows[i][IndexOf(d.position)];
        continue;
      }
      if (earlier) {
        move[r] = std::max(0.0, earlier->Sharing(r));
      } else {
        for (std::size_t s = 0; s < r; ++s) {
          if (in_line(s, r)) move[r] = std::max(move[r], move[s] + grow[s]);
        }
      }
      if (anchored[r] && grow[r] == 0 && along[r].start > near) {
        move[r] = std::max(move[r], share - after[r]);
      }
      if (move[r] + grow[r] > share + kAmountTolerance) {
        grow[r] = 0;
        move[r] = std::min(move[r], share);
      }
      follows[i][IndexOf(d.position)] = move[r];
      follows[i][IndexOf(d.size)] = grow[r];
    }
  }
};

// The places of a probe of the search for the form's minimum, in member order, and the check of
// them, prepared once for every probe.
struct Simulated {
  LayoutProbe check;
  std::vector<Place> now;
};

// Whether rules, run once from the design size, lay the members out cleanly at width x height.
// The form's frame takes frame_x and frame_y of its outer size.
bool Clean(std::span<const SuggestMember> members, const std::vector<SuggestedRule>& rules,
           const std::vector<std::array<Twips, 2>>& usable, Twips form_width, Twips form_height,
           Twips frame_x, Twips frame_y, Twips width, Twips height, Simulated& work) {
  const double change_x = static_cast<double>(width) - form_width;
  const double change_y = static_cast<double>(height) - form_height;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Place& design = members[i].place;
    Place& now = work.now[i];
    const std::array<Twips, 4> from = {design.left, design.top, design.width, design.height};
    std::array<Twips, 4> to{};
    for (const Edge edge : kEdges) {
      const SuggestedAxis& axis = rules[i][IndexOf(edge)];
      const double change = FollowsWidth(edge) ? change_x : change_y;
      const double fraction = FractionOf(axis);
      Twips value = from[IndexOf(edge)];
      if (fraction != 0) {
        value = RoundToInt32(static_cast<double>(value) + change * fraction);
        if (members[i].kept) value = std::max(value, axis.minimum);
      }
      to[IndexOf(edge)] = value;
    }
    now = {to[0], to[1], to[2], to[3]};
    if (!members[i].kept) {
      if (rules[i][IndexOf(Edge::Width)].action != 0 && now.width < usable[i][0]) return false;
      if (rules[i][IndexOf(Edge::Height)].action != 0 && now.height < usable[i][1]) return false;
    }
  }
  return work.check.Clean(work.now, width - frame_x, height - frame_y);
}

// The smallest multiple of step from step to most at which clean holds, taking it to hold from
// there on; most when it holds nowhere below.
template <typename Test>
Twips Smallest(Twips most, Twips step, Test clean) {
  if (step <= 0 || most <= step) return most;
  std::int64_t low = 1;
  std::int64_t high = most / step;
  if (!clean(static_cast<Twips>(high * step))) return most;
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (clean(static_cast<Twips>(middle * step))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return static_cast<Twips>(high * step);
}

}  // namespace

MemberKind KindOfType(std::string_view type, Twips height) {
  if (IsOneOf(type, {"TextBox", "RichTextBox"})) {
    return height > kSingleLineHeight ? MemberKind::Growing : MemberKind::SingleLine;
  }
  if (IsOneOf(type,
              {"ComboBox", "DriveListBox", "HScrollBar", "ProgressBar", "Slider", "QLineEdit",
               "QComboBox", "QFontComboBox", "QSpinBox", "QDoubleSpinBox", "QDateEdit", "QTimeEdit",
               "QDateTimeEdit", "QKeySequenceEdit", "QSlider", "QScrollBar", "QProgressBar"})) {
    return MemberKind::SingleLine;
  }
  if (IsOneOf(type, {"ListBox", "ListView", "TreeView", "FileListBox", "DirListBox", "MSFlexGrid",
                     "DataGrid", "QListWidget", "QListView", "QTableWidget", "QTableView",
                     "QTreeWidget", "QTreeView", "QColumnView", "QTextEdit", "QPlainTextEdit",
                     "QTextBrowser", "QGraphicsView", "QCalendarWidget"})) {
    return MemberKind::Growing;
  }
  if (IsOneOf(type, {"Frame", "PictureBox", "SSTab", "TabStrip", "QGroupBox", "QFrame", "QWidget",
                     "QTabWidget", "QStackedWidget", "QToolBox", "QScrollArea", "QMdiArea",
                     "QSplitter"})) {
    return MemberKind::Container;
  }
  return MemberKind::KeepsSize;
}

SuggestedForm SuggestRules(std::span<const SuggestMember> members, Twips form_width,
                           Twips form_height, Twips step_x, Twips step_y) {
  const std::size_t count = members.size();
  Suggester suggester{.members = members,
                      .follows = std::vector<std::array<double, 4>>(count),
                      .by_key = {},
                      .held = std::vector<std::vector<std::size_t>>(count + 1),
                      .uses_height = {}};
  suggester.by_key.reserve(count);
  for (std::size_t i = 0; i < count; ++i) suggester.by_key.emplace(members[i].key, i);
  const std::size_t form = count;
  std::vector<std::size_t> holder(count, form);
  for (std::size_t i = 0; i < count; ++i) {
    if (members[i].kept) {
      for (const Edge edge : kEdges) {
        suggester.follows[i][IndexOf(edge)] = FractionOf((*members[i].kept)[IndexOf(edge)]);
      }
    }
    if (members[i].container.empty()) {
      suggester.held[form].push_back(i);
      continue;
    }
    const auto found = suggester.by_key.find(members[i].container);
    if (found != suggester.by_key.end() && found->second < i) holder[i] = found->second;
    suggester.held[holder[i]].push_back(i);
  }

  // The form first, then each container once its own place is known: it is listed before what
  // it holds.
  const auto lay_held = [&](std::size_t container) {
    std::vector<std::pair<std::optional<std::int32_t>, std::vector<std::size_t>>> pages;
    for (const std::size_t i : suggester.held[container]) {
      auto page = std::find_if(pages.begin(), pages.end(),
                               [&](const auto& p) { return p.first == members[i].page; });
      if (page == pages.end()) page = pages.insert(pages.end(), {members[i].page, {}});
      page->second.push_back(i);
    }
    for (const auto& [page, group] : pages) {
      const std::optional<AreaSize>& area = members[group.front()].area;
      for (const Direction& d : {kHorizontal, kVertical}) {
        const bool wide = d.size == Edge::Width;
        Twips extent = wide ? form_width - kFormFrameWidth : form_height - kFormFrameHeight;
        double share = 1;
        if (container != form) {
          extent = area ? (wide ? area->width : area->height)
                        : (wide ? members[container].place.width - kContainerFrameWidth
                                : members[container].place.height - kContainerFrameHeight);
          share = area ? 0 : suggester.follows[container][IndexOf(d.size)];
        }
        suggester.Lay(group, d, extent, share);
      }
    }
  };
  lay_held(form);
  for (std::size_t i = 0; i < count; ++i) {
    if (!suggester.held[i].empty()) lay_held(i);
  }

  SuggestedForm result;
  result.rules.resize(count);
  std::vector<std::array<Twips, 2>> usable(count);
  std::vector<PlacedControl> at_design(count);
  for (std::size_t i = 0; i < count; ++i) {
    const SuggestMember& member = members[i];
    if (member.kept) {
      result.rules[i] = *member.kept;
    } else {
      // A fixed axis keeps a new rule's minimum from the control, with the amount OK stores.
      result.rules[i] = NewRuleValues(member.place);
      for (const Edge edge : kEdges) {
        SuggestedAxis& axis = result.rules[i][IndexOf(edge)];
        const SuggestedAxis following = NearestAxis(suggester.follows[i][IndexOf(edge)]);
        axis = following.action != 0 ? following : SuggestedAxis{.minimum = axis.minimum};
      }
    }
    const auto hint = [&](Twips design, Twips usual, Twips AreaSize::*length) {
      if (member.minimum_size) return (*member.minimum_size).*length;
      if (member.kind == MemberKind::Container && !suggester.held[i].empty()) return Twips{1};
      return std::min(design, usual);
    };
    usable[i] = {std::max(Twips{1}, hint(member.place.width, kUsableWidth, &AreaSize::width)),
                 std::max(Twips{1}, hint(member.place.height, kUsableHeight, &AreaSize::height))};
    at_design[i] = {member.key, member.place, member.container, member.page, member.area};
  }
  Simulated work{.check = LayoutProbe(at_design), .now = {}};
  work.now.reserve(count);
  for (const SuggestMember& member : members) work.now.push_back(member.place);
  // The frame takes no more than the design leaves beside the controls.
  std::int64_t right = 0;
  std::int64_t bottom = 0;
  for (const SuggestMember& member : members) {
    if (!member.container.empty()) continue;
    right = std::max(right, std::int64_t{member.place.left} + member.place.width);
    bottom = std::max(bottom, std::int64_t{member.place.top} + member.place.height);
  }
  const auto frame = [](Twips outer, std::int64_t end, Twips usual) {
    return static_cast<Twips>(std::clamp<std::int64_t>(outer - end, 0, usual));
  };
  const Twips frame_x = frame(form_width, right, kFormFrameWidth);
  const Twips frame_y = frame(form_height, bottom, kFormFrameHeight);
  const auto clean = [&](Twips width, Twips height) {
    return Clean(members, result.rules, usable, form_width, form_height, frame_x, frame_y, width,
                 height, work);
  };

  result.minimum_width =
      Smallest(form_width, step_x, [&](Twips width) { return clean(width, form_height); });
  result.minimum_height = Smallest(
      form_height, step_y, [&](Twips height) { return clean(result.minimum_width, height); });

  // An axis that moves or grows is held no sooner than the form's minimum size.
  clean(result.minimum_width, result.minimum_height);
  for (std::size_t i = 0; i < count; ++i) {
    if (members[i].kept) continue;
    const Place& at_minimum = work.now[i];
    const std::array<Twips, 4> values = {at_minimum.left, at_minimum.top, at_minimum.width,
                                         at_minimum.height};
    for (const Edge edge : kEdges) {
      SuggestedAxis& axis = result.rules[i][IndexOf(edge)];
      if (axis.action == 0) continue;
      axis.use_current = false;
      axis.minimum = std::clamp(values[IndexOf(edge)], Twips{0}, kLargestMinimum);
    }
  }
  return result;
}

SuggestedRule NewRuleValues(const Place& place) {
  constexpr Amount kNewAmount = 100;
  return {SuggestedAxis{.amount = kNewAmount, .minimum = place.left},
          SuggestedAxis{.amount = kNewAmount, .minimum = place.top},
          SuggestedAxis{.amount = kNewAmount, .minimum = place.width},
          SuggestedAxis{.amount = kNewAmount, .minimum = place.height}};
}

SuggestedRule RuleValues(const ResizeObject& rule) {
  SuggestedRule values;
  for (const Edge edge : kEdges) {
    const RuleAxis& axis = rule.Axis(kInternal, edge);
    values[IndexOf(edge)] = {axis.action, axis.amount, axis.minimum,
                             rule.UseCurrent(kInternal, edge) == kTrue};
  }
  return values;
}

void ApplySuggestedRule(const SuggestedRule& suggested, ResizeObject& rule) {
  const auto axis = [&](Edge edge) -> const SuggestedAxis& { return suggested[IndexOf(edge)]; };
  rule.SetActive(true);
  rule.SetLeftPositionAction(static_cast<LeftPositionActions>(axis(Edge::Left).action));
  rule.SetTopPositionAction(static_cast<TopPositionActions>(axis(Edge::Top).action));
  rule.SetWidthResizeAction(static_cast<WidthResizeActions>(axis(Edge::Width).action));
  rule.SetHeightResizeAction(static_cast<HeightResizeActions>(axis(Edge::Height).action));
  rule.SetLeftPercentageAmount(axis(Edge::Left).amount);
  rule.SetTopPercentageAmount(axis(Edge::Top).amount);
  rule.SetWidthPercentageAmount(axis(Edge::Width).amount);
  rule.SetHeightPercentageAmount(axis(Edge::Height).amount);
  rule.SetMinLeftTwips(axis(Edge::Left).minimum);
  rule.SetMinTopTwips(axis(Edge::Top).minimum);
  rule.SetMinimumWidthTwips(axis(Edge::Width).minimum);
  rule.SetMinimumHeightTwips(axis(Edge::Height).minimum);
  rule.SetUseCurrentLeft(axis(Edge::Left).use_current);
  rule.SetUseCurrentTop(axis(Edge::Top).use_current);
  rule.SetUseCurrentWidth(axis(Edge::Width).use_current);
  rule.SetUseCurrentHeight(axis(Edge::Height).use_current);
}

}  // namespace fitwell::design
