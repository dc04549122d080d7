#include <fitwell/design/RuleSuggester.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/TextCase.h>
#include <fitwell/model/Edge.h>
#include <fitwell/model/ModelInternals.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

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
    return std::any_of(held[i].begin(), held[i].end(),
                       [&](std::size_t child) { return Uses(child, d); });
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
    const auto along = [&](std::size_t i) { return d.along(members[i].place); };
    const auto across = [&](std::size_t i) { return d.across(members[i].place); };
    std::sort(row.begin(), row.end(),
              [&](std::size_t a, std::size_t b) { return along(a).start < along(b).start; });
    const std::size_t count = row.size();
    // Which members reach the far edge: near it, or near a member beside them that does. Those
    // near it, or in a line of like members near it (a row of buttons), are held to it.
    std::vector<bool> reaches(count, false);
    std::vector<bool> anchored(count, false);
    for (std::size_t r = count; r-- > 0;) {
      const std::int64_t end = along(row[r]).End();
      reaches[r] = anchored[r] = extent - end <= near;
      for (std::size_t s = r + 1; s < count; ++s) {
        const std::int64_t gap = along(row[s]).start - end;
        if (gap < 0 || gap > near || !Across(across(row[r]), across(row[s]))) continue;
        reaches[r] = reaches[r] || reaches[s];
        const bool alike = members[row[r]].kind == members[row[s]].kind &&
                           across(row[r]).length == across(row[s]).length;
        anchored[r] = anchored[r] || (anchored[s] && alike);
      }
    }
    std::vector<double> grow(count, 0);
    std::vector<std::size_t> candidates;
    for (std::size_t r = 0; r < count; ++r) {
      const std::size_t i = row[r];
      if (members[i].kept || !Grows(i, d) || !reaches[r]) continue;
      if (along(i).start <= near && extent - along(i).End() <= near) {
        grow[r] = share;  // spans what holds it
      } else {
        candidates.push_back(r);
      }
    }
    const auto in_line = [&](std::size_t before, std::size_t after) {
      return along(row[before]).End() <= along(row[after]).start &&
             Across(across(row[before]), across(row[after]));
    };
    const auto single_line = [&](std::size_t r) {
      return members[row[r]].kind == MemberKind::SingleLine;
    };
    // The largest candidate grows, sharing with those beside it of its sort and of a like size (a
    // box half as wide, a list a third);
    // then the largest of those in no line with a growing one, and so on.
    while (!candidates.empty()) {
      const auto uses = [&](std::size_t r) { return Uses(row[r], d); };
      const std::size_t primary = *std::max_element(
          candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
            if (uses(a) != uses(b)) return uses(b);
            return along(row[a]).length < along(row[b]).length ||
                   (along(row[a]).length == along(row[b]).length && a < b);
          });
      std::vector<std::size_t> peers;
      std::int64_t previous_end = std::numeric_limits<std::int64_t>::min();
      for (const std::size_t r : candidates) {
        const Span a = across(row[r]);
        const Span p = across(row[primary]);
        const std::int64_t shared =
            std::min(a.End(), p.End()) - std::max<std::int64_t>(a.start, p.start);
        const bool beside =
            r == primary ||
            (shared * 2 >= std::min(a.length, p.length) &&
             along(row[r]).length * (single_line(r) ? 2 : 3) >= along(row[primary]).length &&
             single_line(r) == single_line(primary) && uses(r) == uses(primary));
        if (!beside || along(row[r]).start < previous_end) continue;
        peers.push_back(r);
        previous_end = along(row[r]).End();
      }
      const std::vector<double> shares = Shares(peers, row, d, share);
      for (std::size_t p = 0; p < peers.size(); ++p) grow[peers[p]] = shares[p];
      std::erase_if(candidates, [&](std::size_t r) {
        return std::any_of(peers.begin(), peers.end(),
                           [&](std::size_t g) { return g == r || in_line(g, r) || in_line(r, g); });
      });
    }
    for (std::size_t r = 0; r < count; ++r) {
      if (members[row[r]].kept) grow[r] = follows[row[r]][IndexOf(d.size)];
    }
    // How much the members after each one grow, along the line to the far edge.
    std::vector<double> after(count, 0);
    for (std::size_t r = count; r-- > 0;) {
      for (std::size_t s = r + 1; s < count; ++s) {
        if (in_line(r, s)) after[r] = std::max(after[r], grow[s] + after[s]);
      }
    }
    // Each member moves at least as far as the right (bottom) end of every member before it
    // across from it, so that they never meet; a member that reaches the far edge without
    // growing keeps its distance to it, less what grows between.
    std::vector<double> move(count, 0);
    for (std::size_t r = 0; r < count; ++r) {
      const std::size_t i = row[r];
      if (members[i].kept) {
        move[r] = follows[i][IndexOf(d.position)];
        continue;
      }
      for (std::size_t s = 0; s < r; ++s) {
        if (in_line(s, r)) move[r] = std::max(move[r], move[s] + grow[s]);
      }
      if (anchored[r] && grow[r] == 0 && along(i).start > near) {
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

struct Simulated {
  std::vector<PlacedControl> design;
  std::vector<PlacedControl> now;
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
    Place& now = work.now[i].place;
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
  return CheckLayout(work.design, work.now, width - frame_x, height - frame_y).empty();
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
                      .held = std::vector<std::vector<std::size_t>>(count + 1)};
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
  Simulated work;
  work.design.resize(count);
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
    work.design[i] = {member.key, member.place, member.container, member.page, member.area};
  }
  work.now = work.design;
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
    const Place& at_minimum = work.now[i].place;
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
