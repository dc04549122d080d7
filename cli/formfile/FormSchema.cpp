/*
 * Converts parsed nodes to typed values and checks the shape of objects and arrays. The As
 * functions return nothing on a mismatch and leave the message to Read, which knows the place;
 * ReadBagValue, Items and CheckObject are given the place and fail themselves. Lookups rely on an
 * object's keys and items standing at the same positions.
 */
#include <cli/formfile/FormSchema.h>

#include <algorithm>
#include <memory>

namespace fitwell::cli::formfile {

namespace {

// The first position of keys whose key appeared before it.
std::optional<std::size_t> FirstRepeat(const std::vector<std::string>& keys) {
  settings::RepeatFinder<settings::ExactKeys> finder;
  const auto key_at = [&](std::size_t i) { return std::string_view(keys[i]); };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // For the keys a, b, a this returns 2, the later of the pair.
    if (finder.Add(i, key_at)) return i;
  }
  return std::nullopt;
}

}  // namespace

std::string Join(const std::vector<std::string_view>& words) {
  std::string out;
  for (const auto word : words) {
    if (!out.empty()) out += ", ";
    out += word;
  }
  return out;
}

std::optional<std::string> AsString(const Node& node) {
  if (node.kind != Node::Kind::String) return std::nullopt;
  return node.text;
}

std::optional<bool> AsBool(const Node& node) {
  if (node.kind != Node::Kind::Boolean) return std::nullopt;
  return node.boolean;
}

std::optional<std::int32_t> AsInt32(const Node& node) {
  if (node.kind != Node::Kind::Integer) return std::nullopt;
  // An integer beyond 64 bits has no exact value, only its text.
  return node.exact ? Int32Of(node.integer) : Int32OfText(node.text);
}

std::optional<float> AsFloat(const Node& node) {
  if (node.kind != Node::Kind::Integer && node.kind != Node::Kind::Number) return std::nullopt;
  if (node.exact) return static_cast<float>(node.integer);
  // The double was already rounded in parsing, and rounding it again could give a neighbouring
  // float, so the text goes along.
  return FloatOfText(node.text, node.number);
}

std::optional<float> AsPositiveFloat(const Node& node) {
  const auto value = AsFloat(node);
  // Written as a negation so that NaN is refused as well.
  if (!value || !(*value > 0)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> AsWindowState(const Node& node) {
  const auto value = AsInt32(node);
  if (!value || *value < 0 || *value > 2) return std::nullopt;
  return value;
}

std::optional<std::int32_t> AsPageIndex(const Node& node) {
  const auto value = AsInt32(node);
  if (!value || *value < 0) return std::nullopt;
  return value;
}

BagValue ReadBagValue(const Node& node, const Place& place) {
  switch (node.kind) {
    case Node::Kind::Boolean:
      return ToBoolean(node.boolean);
    case Node::Kind::Integer:
      // An integer never falls back to a float: 3000000000 is refused, while 3000000000.5 is read
      // as one.
      return Read(node, place, kInt32);
    case Node::Kind::Number:
      return Read(node, place, kLength);
    case Node::Kind::String:
      return node.text;
    default:
      place.Expected(kBagValueExpected, node);
  }
}

const std::vector<Node>& Items(const Node& node, const Place& place) {
  if (node.kind != Node::Kind::Array) place.Expected("an array", node);
  // The result refers into the node, which must outlive it.
  return node.items;
}

void CheckObject(const Node& node, const Place& place) {
  // Without this a string or number, which has no keys, would pass as an empty object.
  if (node.kind != Node::Kind::Object) place.Expected("an object", node);
  if (const auto repeat = FirstRepeat(node.keys))
    place.Key(node.keys[*repeat]).Fail("appears twice");
}

const Node* FindKey(const Node& object, std::string_view key) {
  const auto it = std::find(object.keys.begin(), object.keys.end(), key);
  // The first match wins, so callers check for repeats beforehand.
  return it == object.keys.end() ? nullptr : &object.items[it - object.keys.begin()];
}

KeyOrder OrderOf(const std::vector<std::string>& keys) {
  // The keys are copied because the parser clears and reuses one node for member after member.
  return {std::make_shared<const std::vector<std::string>>(keys)};
}

}  // namespace fitwell::cli::formfile
