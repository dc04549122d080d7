#pragma once

// The toolkit the form and scenario readers check a document with: kinds of value (what a message
// expects, and the conversion that fails on anything else), objects of a fixed set of keys, and
// arrays. A fault names its place and what was expected.

#include <cli/formfile/JsonDocument.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell::cli::formfile {

// A kind of value: what a message says is expected, and the conversion that fails on anything else.
template <typename T>
struct ValueType {
  std::string_view expected;
  std::optional<T> (*convert)(const Node&);
};

template <typename T>
T Read(const Node& node, const Place& place, const ValueType<T>& type) {
  std::optional<T> value = type.convert(node);
  if (!value) place.Expected(type.expected, node);
  return *std::move(value);
}

std::optional<std::string> AsString(const Node& node);
std::optional<bool> AsBool(const Node& node);
std::optional<std::int32_t> AsInt32(const Node& node);
// Any number, rounded once from its text to the nearest float32 (an exact integer's conversion
// rounds the same way).
std::optional<float> AsFloat(const Node& node);
std::optional<float> AsPositiveFloat(const Node& node);
std::optional<std::int32_t> AsWindowState(const Node& node);
std::optional<std::int32_t> AsPageIndex(const Node& node);

inline constexpr ValueType<std::string> kString{"a string", AsString};
inline constexpr ValueType<bool> kBoolean{"true or false", AsBool};
inline constexpr ValueType<std::int32_t> kInt32{kInt32Expected, AsInt32};
inline constexpr ValueType<float> kLength{kLengthExpected, AsFloat};
inline constexpr ValueType<float> kTwipsPerPixel{"a number above 0 within the float32 range",
                                                 AsPositiveFloat};
inline constexpr ValueType<std::int32_t> kWindowState{"0, 1 or 2", AsWindowState};
inline constexpr ValueType<std::int32_t> kPageIndex{
    "a page's position in its container, an integer from 0 within the 32-bit range", AsPageIndex};

// true, false, a number or a string, as a bag holds it.
BagValue ReadBagValue(const Node& node, const Place& place);
const std::vector<Node>& Items(const Node& node, const Place& place);
// An object whose keys are all different.
void CheckObject(const Node& node, const Place& place);
const Node* FindKey(const Node& object, std::string_view key);
// The words joined with commas.
std::string Join(const std::vector<std::string_view>& words);
// The object's keys in its order, for a save to keep.
KeyOrder OrderOf(const std::vector<std::string>& keys);

// An object with a fixed set of keys, each optional until asked for as required.
class Fields {
 public:
  Fields(const Node& node, Place place, const std::vector<std::string_view>& allowed,
         std::string_view owner = {})
      : node_(node), place_(std::move(place)) {
    CheckObject(node, place_);
    for (const auto& key : node.keys) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
        place_.Key(key).Fail("unknown key" + std::string(owner) + "; expected " +
                             (allowed.size() == 1 ? "only " : "one of ") + Join(allowed));
      }
    }
  }

  const Node* Find(std::string_view key) const { return FindKey(node_, key); }
  Place At(std::string_view key) const { return place_.Key(key); }

  const Node& Require(std::string_view key, std::string_view expected) const {
    const Node* node = Find(key);
    if (!node) At(key).Fail("missing; expected " + std::string(expected));
    return *node;
  }
  template <typename T>
  T Required(std::string_view key, const ValueType<T>& type) const {
    return Read(Require(key, type.expected), At(key), type);
  }
  template <typename T>
  std::optional<T> Optional(std::string_view key, const ValueType<T>& type) const {
    const Node* node = Find(key);
    if (!node) return std::nullopt;
    return Read(*node, At(key), type);
  }

 private:
  const Node& node_;
  Place place_;
};

}  // namespace fitwell::cli::formfile
