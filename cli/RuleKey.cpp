/*
 * Matches a rule name typed by a user against the stored keys, and words the refusal when none
 * fits. Both entry points first turn the typed text into the stored spelling, so that Name(Index)
 * and Name.Index behave alike. The refusal ranks the keys by edit distance and shows the nearest
 * ones.
 */
#include <cli/RuleKey.h>

#include <cli/formfile/PrintableText.h>
#include <fitwell/control/ControlKey.h>
#include <fitwell/host/TextCase.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <vector>

namespace fitwell::cli {

namespace {

// The stored spelling: Name(Index) becomes Name.Index.
std::string Stored(std::string_view typed) {
  // At least one character must stand between the parentheses: cmdGo(2) has its parenthesis at 5
  // and size 8, which just passes, while cmdGo() and (2) are returned as typed.
  const std::size_t open = typed.rfind('(');
  if (open == std::string_view::npos || open == 0 || typed.size() < open + 3 ||
      typed.back() != ')') {
    return std::string(typed);
  }
  return std::string(typed.substr(0, open)) + "." +
         std::string(typed.substr(open + 1, typed.size() - open - 2));
}

char Lower(char c) {
  // std::tolower is undefined for negative values other than EOF, hence the cast.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits from one to the other, letter case aside.
std::size_t Distance(std::string_view a, std::string_view b) {
  // One row of the edit distance table is enough: before it is overwritten, row[j] holds the value
  // for one character less of a, and diagonal keeps the one to its left. From cmdGo to cmdGo.1 the
  // result is 2.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t replace = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::optional<std::string> FindRuleKey(std::span<const std::string> keys, std::string_view typed) {
  const std::string stored = Stored(typed);
  for (const std::string& key : keys) {
    // Returns the key's own spelling, not the user's letter case.
    if (EqualIgnoringCase(key, stored)) return key;
  }
  return std::nullopt;
}

std::string UnknownRuleKey(std::span<const std::string> keys, std::string_view typed) {
  const std::string stored = Stored(typed);
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<std::size_t> distance(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) distance[i] = Distance(stored, keys[i]);
  // Indexes are sorted, not keys, and ties keep the order of keys: for cmdGo, the keys cmdGo.1 and
  // cmdGo.2 are both 2 away and stay in that order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return distance[a] < distance[b]; });
  constexpr std::size_t kNearest = 3;
  std::string text = "has no rule " + Printable(std::string(typed));
  if (keys.empty()) return text + "; it has no rules at all";
  text += "; did you mean ";
  for (std::size_t i = 0; i < std::min(kNearest, order.size()); ++i) {
    text += (i == 0 ? "" : ", ") + Printable(DisplayName(keys[order[i]]));
  }
  return text + "?";
}

}  // namespace fitwell::cli
