#pragma once

// Comparison of names without regard to letter case, as the platform compares control names and
// collection keys. Letters A to Z fold to a to z; every other byte compares as it is.

#include <fitwell/Export.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fitwell {

constexpr char FoldCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// FNV-1a over the folded bytes, so that keys equal without regard to case hash alike.
constexpr std::size_t HashIgnoringCase(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(FoldCase(c));
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

struct FITWELL_EXPORT CaseInsensitiveHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return HashIgnoringCase(text); }
};

struct FITWELL_EXPORT CaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return EqualIgnoringCase(a, b); }
};

}  // namespace fitwell
