#include <cli/FormFileIo.h>

#include <cli/JsonNumbers.h>
#include <cli/RegularFile.h>
#include <cli/RepeatFinder.h>
#include <cli/TextOutput.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <type_traits>

#include <fitwell/host/TextCase.h>

namespace fitwell::cli {

namespace {

// ---------------------------------------------------------------------------------------------
// Repeated keys.

// The first position of keys whose key appeared before it.
std::optional<std::size_t> FirstRepeat(const std::vector<std::string>& keys) {
  RepeatFinder<ExactKeys> finder;
  const auto key_at = [&](std::size_t i) { return std::string_view(keys[i]); };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (finder.Add(i, key_at)) return i;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// The document as written, except for the members, which are read as each one ends, and the
// property bags, read entry by entry. Numbers keep their literal text where it matters: nlohmann
// reads an integer literal too long for 64 bits as a double, and only the text still shows that
// it was written as an integer.

// A bag as it is read: its entries in file order, and the first faults, which are reported in the
// order the format checks them (a repeated name before any value) once the member is read.
struct StreamedBag {
  BagEntries entries;
  RepeatFinder<BagKeys> names;
  std::optional<std::size_t> repeated;  // the first entry whose name came before
  std::optional<std::size_t> faulty;    // the first entry whose value is refused
  std::string fault;                    // what is wrong with it
};

struct Node {
  enum class Kind { Null, Boolean, Integer, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  // An integer nlohmann read exactly is in integer; any other number's literal is in text.
  bool exact = false;
  std::int64_t integer = 0;
  double number = 0;              // a number's value as nlohmann read it
  std::string text;               // a string's value, or an inexact number's literal
  std::vector<Node> items;        // an array's elements, or an object's values
  std::vector<std::string> keys;  // an object's keys, in file order, one per item
  // A "properties" object, read as a bag; the member that reads it takes its entries.
  mutable std::unique_ptr<StreamedBag> bag;
};

// Beyond this depth no form or scenario nests; the limit keeps a hostile file from exhausting the
// stack when the document is destroyed.
constexpr std::size_t kMaxDepth = 64;
// The most values the largest supported form holds: kLargestFormControls controls with every key
// a control may have, except that the first, which holds the others, has no index or container;
// and one Fitwell, held by it too, with a rule for each control. Its root, screen, form, members
// array, host form and Fitwell member with its settings take 33, the first control 8 and each
// other 10, and each rule 18. The limit keeps a huge file of small values from taking gigabytes of
// memory before its first fault is reported, and the writer keeps to it, so that every file
// written can be read.
constexpr std::size_t kMaxValues = 31 + 28 * static_cast<std::size_t>(kLargestFormControls);

std::string TooManyValues() {
  return "holds more than " + std::to_string(kMaxValues) + " values, the most that a form of " +
         std::to_string(kLargestFormControls) + " controls with their rules holds";
}

std::string Join(const std::vector<std::string_view>& words) {
  std::string out;
  for (const auto word : words) {
    if (!out.empty()) out += ", ";
    out += word;
  }
  return out;
}

std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return nlohmann::json(text).dump();
  std::size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return nlohmann::json(text.substr(0, cut)).dump() + "...";
}

std::string Describe(const Node& node) {
  switch (node.kind) {
    case Node::Kind::Null:
      return "null";
    case Node::Kind::Boolean:
      return node.boolean ? "true" : "false";
    case Node::Kind::Integer:
    case Node::Kind::Number:
      return node.exact ? std::to_string(node.integer) : node.text;
    case Node::Kind::String:
      return Quoted(node.text);
    case Node::Kind::Array:
      return "an array";
    case Node::Kind::Object:
      return "an object";
  }
  return {};
}

std::optional<std::int32_t> Int32Of(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> Int32OfText(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// A number rounded once from its literal to the nearest float32; number is nlohmann's reading.
std::optional<float> FloatOfText(std::string_view text, double number) {
  float value = 0;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc()) return value;
  // Too small for float32 is not out of its range: it is a signed zero.
  if (error == std::errc::result_out_of_range && std::fabs(number) < 1) {
    return static_cast<float>(number);
  }
  return std::nullopt;
}

bool IntegerLiteral(std::string_view text) {
  return text.find_first_of(".eE") == std::string_view::npos;
}

// A place in the file, as a JSON path (members[3].properties.0001Active); faults are reported
// there. A place refers to the one it is in, and its path is only spelled out for a fault.
class Place {
 public:
  Place(const std::string& file_name, std::string_view path) : file_name_(&file_name), key_(path) {}

  Place Key(std::string_view key) const { return {this, key, kNoIndex}; }
  Place Index(std::size_t index) const { return {this, {}, index}; }

  [[noreturn]] void Fail(std::string_view detail) const {
    const std::string path = Path();
    throw InvalidFileError((file_name_->empty() ? "" : *file_name_ + ": ") +
                           (path.empty() ? "" : path + ": ") + std::string(detail));
  }
  [[noreturn]] void Expected(std::string_view what, const Node& found) const {
    Fail("expected " + std::string(what) + ", found " + Describe(found));
  }

 private:
  static constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();

  Place(const Place* outer, std::string_view key, std::size_t index)
      : file_name_(outer->file_name_), outer_(outer), key_(key), index_(index) {}

  std::string Path() const {
    if (!outer_) return std::string(key_);
    std::string path = outer_->Path();
    if (index_ != kNoIndex) return path + "[" + std::to_string(index_) + "]";
    return path.empty() ? std::string(key_) : path + "." + std::string(key_);
  }

  const std::string* file_name_;
  const Place* outer_ = nullptr;
  std::string_view key_;  // the key within outer_, or the whole path when there is none
  std::size_t index_ = kNoIndex;
};

MemberSpec ReadMember(const Node& node, const Place& place);

constexpr std::string_view kBagValueExpected = "true, false, a number or a string";
constexpr std::string_view kInt32Expected = "an integer within the 32-bit range";
constexpr std::string_view kLengthExpected = "a number within the float32 range";

// Builds the document from nlohmann's SAX events. The members of the top-level members array are
// each read when they end, from one reused node, and each "properties" object goes straight into
// a bag; a fault in either is kept, the first one, and reported after the whole text has parsed,
// as the format checks the document as a whole before what it says.
class DocumentReader {
 public:
  using Json = nlohmann::json;

  explicit DocumentReader(const std::string& file_name) : file_name_(file_name) {}

  bool null() {
    if (InBag()) {
      BagFault(kBagValueExpected, "null");
      return Counted();
    }
    Add(Node::Kind::Null);
    return Scalar();
  }
  bool boolean(bool value) {
    if (InBag()) {
      BagValueIs(ToBoolean(value));
      return Counted();
    }
    Add(Node::Kind::Boolean).boolean = value;
    return Scalar();
  }
  bool number_integer(Json::number_integer_t value) { return Integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) {
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return Integer(static_cast<std::int64_t>(value));
    }
    return Literal(std::to_string(value), static_cast<double>(value));
  }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return Literal(text, value);
  }
  bool string(Json::string_t& value) {
    if (InBag()) {
      BagValueIs(value);
      return Counted();
    }
    Add(Node::Kind::String).text = value;
    return Scalar();
  }
  bool binary(Json::binary_t&) { return false; }  // JSON text has none
  bool start_object(std::size_t) { return Open(Node::Kind::Object); }
  bool key(Json::string_t& name) {
    if (skipping_ > 0) return true;
    if (InBag()) {
      StreamedBag& bag = *bag_;
      bag.entries.Add(name, BagValue());
      const std::size_t position = bag.entries.size() - 1;
      if (!bag.repeated &&
          bag.names.Add(position, [&](std::size_t i) { return bag.entries.Key(i); })) {
        bag.repeated = position;
      }
      return true;
    }
    open_.back()->keys.push_back(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Node::Kind::Array); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const Json::exception& error) {
    error_position_ = position;
    error_ = error.what();
    return false;
  }

  Node& root() { return root_; }
  bool too_deep() const { return too_deep_; }
  bool too_many() const { return too_many_; }
  std::size_t error_position() const { return error_position_; }
  const std::string& error() const { return error_; }
  // The members of the top-level array, or the first fault of one.
  const std::optional<std::string>& member_fault() const { return member_fault_; }
  std::vector<MemberSpec>& members() { return members_; }

 private:
  bool InBag() const { return bag_ != nullptr && skipping_ == 0 && depth_ == bag_depth_; }

  // Where the next value goes: the root, the innermost open container, or the reused node of a
  // member of the top-level array.
  Node& Add(Node::Kind kind) {
    Node* node = nullptr;
    if (open_.empty()) {
      node = &root_;
    } else if (open_.back() == members_array_) {
      // The vectors keep their room from one member to the next.
      member_.items.clear();
      member_.keys.clear();
      member_.text.clear();
      member_.bag.reset();
      member_.exact = false;
      node = &member_;
    } else {
      node = &open_.back()->items.emplace_back();
    }
    node->kind = kind;
    return *node;
  }

  bool Integer(std::int64_t value) {
    if (InBag()) {
      const auto integer = Int32Of(value);
      if (integer) {
        BagValueIs(*integer);
      } else {
        BagFault(kInt32Expected, std::to_string(value));
      }
      return Counted();
    }
    Node& node = Add(Node::Kind::Integer);
    node.exact = true;
    node.integer = value;
    node.number = static_cast<double>(value);
    return Scalar();
  }

  bool Literal(const std::string& text, double value) {
    const bool integer_literal = IntegerLiteral(text);
    if (InBag()) {
      if (integer_literal) {
        const auto integer = Int32OfText(text);
        if (integer) {
          BagValueIs(*integer);
        } else {
          BagFault(kInt32Expected, text);
        }
      } else if (const auto number = FloatOfText(text, value)) {
        BagValueIs(*number);
      } else {
        BagFault(kLengthExpected, text);
      }
      return Counted();
    }
    Node& node = Add(integer_literal ? Node::Kind::Integer : Node::Kind::Number);
    node.text = text;
    node.number = value;
    return Scalar();
  }

  // The value of the bag's entry just named.
  void BagValueIs(const BagValue& value) {
    bag_->entries.SetValue(bag_->entries.size() - 1, value);
  }

  // A refused bag value: kept if it is the bag's first, and read past.
  void BagFault(std::string_view expected, std::string_view found) {
    StreamedBag& bag = *bag_;
    if (bag.faulty) return;
    bag.faulty = bag.entries.size() - 1;
    bag.fault = "expected " + std::string(expected) + ", found " + std::string(found);
  }

  bool Open(Node::Kind kind) {
    if (depth_ == kMaxDepth) {
      too_deep_ = true;
      return false;
    }
    ++depth_;
    if (skipping_ > 0 || InBagBelow()) {
      if (skipping_ == 0) {
        BagFault(kBagValueExpected, kind == Node::Kind::Object ? "an object" : "an array");
      }
      ++skipping_;
      return Counted();
    }
    const bool is_bag = kind == Node::Kind::Object && !open_.empty() &&
                        open_.back()->kind == Node::Kind::Object &&
                        open_.back() != members_array_ && !open_.back()->keys.empty() &&
                        open_.back()->keys.back() == "properties" && bag_ == nullptr;
    const bool is_members = kind == Node::Kind::Array && open_.size() == 1 &&
                            open_.back() == &root_ && root_.kind == Node::Kind::Object &&
                            root_.keys.back() == "members" && !members_seen_;
    Node& node = Add(kind);
    if (is_bag) {
      node.bag = std::make_unique<StreamedBag>();
      bag_ = node.bag.get();
      bag_depth_ = depth_;
    } else {
      open_.push_back(&node);
      if (is_members) {
        members_array_ = &node;
        members_seen_ = true;
      }
    }
    return Counted();
  }

  // A value opening inside a bag, one level below its own.
  bool InBagBelow() const { return bag_ != nullptr && depth_ == bag_depth_ + 1; }

  bool Close() {
    --depth_;
    if (skipping_ > 0) {
      --skipping_;
      return true;
    }
    if (bag_ != nullptr && depth_ + 1 == bag_depth_) {
      if (!bag_->repeated) bag_->entries.MarkNamesDistinct();
      bag_->names = {};
      bag_ = nullptr;
      return true;
    }
    const Node* closed = open_.back();
    open_.pop_back();
    // Its node may move as the root grows.
    if (closed == members_array_) members_array_ = nullptr;
    return closed == &member_ ? MemberEnds() : true;
  }

  // A value outside a bag; a member that is a single value ends where it starts.
  bool Scalar() {
    if (!Counted()) return false;
    return !open_.empty() && open_.back() == members_array_ ? MemberEnds() : true;
  }

  bool MemberEnds() {
    if (!member_fault_) {
      try {
        const Place members(file_name_, "members");
        MemberSpec& member =
            members_.emplace_back(ReadMember(member_, members.Index(member_count_)));
        // Members mostly list the same keys as the one before: they share its list.
        if (members_.size() > 1) {
          const KeyOrder& before = members_[members_.size() - 2].key_order;
          if (*before.keys == *member.key_order.keys) member.key_order = before;
        }
      } catch (const InvalidFileError& fault) {
        member_fault_ = fault.what();
      }
    }
    ++member_count_;
    return true;
  }

  bool Counted() {
    if (++values_ <= kMaxValues) return true;
    too_many_ = true;
    return false;
  }

  const std::string& file_name_;
  Node root_;
  std::vector<Node*> open_;  // only the innermost grows, so the pointers to the others stay valid
  std::size_t depth_ = 0;    // every open array and object, skipped ones and bags included
  StreamedBag* bag_ = nullptr;
  std::size_t bag_depth_ = 0;
  std::size_t skipping_ = 0;             // the depth within a bag value of the wrong kind
  const Node* members_array_ = nullptr;  // while it is open
  bool members_seen_ = false;
  Node member_;  // the member being read
  std::size_t member_count_ = 0;
  std::vector<MemberSpec> members_;
  std::optional<std::string> member_fault_;
  bool too_deep_ = false;
  std::size_t values_ = 0;
  bool too_many_ = false;
  std::size_t error_position_ = 0;
  std::string error_;
};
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
  return node.exact ? Int32Of(node.integer) : Int32OfText(node.text);
}

// Any number, rounded once from its text to the nearest float32 (an exact integer's conversion
// rounds the same way).
std::optional<float> AsFloat(const Node& node) {
  if (node.kind != Node::Kind::Integer && node.kind != Node::Kind::Number) return std::nullopt;
  if (node.exact) return static_cast<float>(node.integer);
  return FloatOfText(node.text, node.number);
}

std::optional<float> AsPositiveFloat(const Node& node) {
  const auto value = AsFloat(node);
  if (!value || !(*value > 0)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> AsWindowState(const Node& node) {
  const auto value = AsInt32(node);
  if (!value || *value < 0 || *value > 2) return std::nullopt;
  return value;
}

constexpr ValueType<std::string> kString{"a string", AsString};
constexpr ValueType<bool> kBoolean{"true or false", AsBool};
constexpr ValueType<std::int32_t> kInt32{kInt32Expected, AsInt32};
constexpr ValueType<float> kLength{kLengthExpected, AsFloat};
constexpr ValueType<float> kTwipsPerPixel{"a number above 0 within the float32 range",
                                          AsPositiveFloat};
constexpr ValueType<std::int32_t> kWindowState{"0, 1 or 2", AsWindowState};

constexpr std::string_view kRuleExpected =
    "a rule key (a string) or a 1-based position (an integer)";

BagValue ReadBagValue(const Node& node, const Place& place) {
  switch (node.kind) {
    case Node::Kind::Boolean:
      return ToBoolean(node.boolean);
    case Node::Kind::Integer:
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
  return node.items;
}

// An object whose keys are all different.
void CheckObject(const Node& node, const Place& place) {
  if (node.kind != Node::Kind::Object) place.Expected("an object", node);
  if (const auto repeat = FirstRepeat(node.keys))
    place.Key(node.keys[*repeat]).Fail("appears twice");
}

const Node* FindKey(const Node& object, std::string_view key) {
  const auto it = std::find(object.keys.begin(), object.keys.end(), key);
  return it == object.keys.end() ? nullptr : &object.items[it - object.keys.begin()];
}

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

KeyOrder OrderOf(const std::vector<std::string>& keys) {
  return {std::make_shared<const std::vector<std::string>>(keys)};
}

ScreenSpec ReadScreen(const Node& node, const Place& place) {
  const Fields fields(node, place, {"width", "height", "twipsPerPixelX", "twipsPerPixelY"});
  ScreenSpec screen;
  screen.width = fields.Optional("width", kLength).value_or(screen.width);
  screen.height = fields.Optional("height", kLength).value_or(screen.height);
  screen.twips_per_pixel_x =
      fields.Optional("twipsPerPixelX", kTwipsPerPixel).value_or(screen.twips_per_pixel_x);
  screen.twips_per_pixel_y =
      fields.Optional("twipsPerPixelY", kTwipsPerPixel).value_or(screen.twips_per_pixel_y);
  screen.key_order = OrderOf(node.keys);
  return screen;
}

HostFormSpec ReadHostForm(const Node& node, const Place& place) {
  const Fields fields(node, place, {"name", "width", "height", "windowState", "caption"});
  return {.name = fields.Required("name", kString),
          .width = fields.Required("width", kLength),
          .height = fields.Required("height", kLength),
          .window_state = fields.Optional("windowState", kWindowState).value_or(0),
          .caption = fields.Optional("caption", kString),
          .key_order = OrderOf(node.keys)};
}

// Every "properties" object was read as a bag (DocumentReader); its faults are reported here, in
// the format's order.
BagEntries ReadBag(const Node& node, const Place& place) {
  if (node.kind != Node::Kind::Object) place.Expected("an object", node);
  StreamedBag& bag = *node.bag;
  if (bag.repeated) place.Key(bag.entries.Key(*bag.repeated)).Fail("appears twice");
  if (bag.faulty) place.Key(bag.entries.Key(*bag.faulty)).Fail(bag.fault);
  return std::move(bag.entries);
}

void ReadGeometry(const Fields& fields, MemberSpec& member) {
  member.left = fields.Optional("left", kLength);
  member.top = fields.Optional("top", kLength);
  member.width = fields.Optional("width", kLength);
  member.height = fields.Optional("height", kLength);
}

MemberSpec ReadMember(const Node& node, const Place& place) {
  CheckObject(node, place);
  const Node* type_node = FindKey(node, "type");
  if (!type_node) place.Key("type").Fail("missing; expected a string");
  MemberSpec member;
  member.type = Read(*type_node, place.Key("type"), kString);
  if (member.type.empty())
    place.Key("type").Expected("a member type such as \"TextBox\"", *type_node);

  static const std::vector<std::string_view> kFormKeys = {"type", "name", "width", "height"};
  static const std::vector<std::string_view> kFitwellKeys = {
      "type", "name", "container", "left", "top", "width", "height", "properties"};
  static const std::vector<std::string_view> kControlKeys = {
      "type", "name", "index", "container", "left", "top", "width", "height", "caption"};
  if (member.type == "Form") {
    const Fields fields(node, place, kFormKeys, " of a Form member");
    member.kind = node.keys.size() == 1 ? MemberSpec::Kind::HostForm : MemberSpec::Kind::OtherForm;
    member.name = fields.Optional("name", kString);
    member.width = fields.Optional("width", kLength);
    member.height = fields.Optional("height", kLength);
  } else if (member.type == "Fitwell") {
    const Fields fields(node, place, kFitwellKeys, " of a Fitwell member");
    member.kind = MemberSpec::Kind::Fitwell;
    member.name = fields.Required("name", kString);
    member.container = fields.Optional("container", kString);
    ReadGeometry(fields, member);
    if (const Node* bag = fields.Find("properties")) {
      member.properties = ReadBag(*bag, fields.At("properties"));
    }
  } else {
    const Fields fields(node, place, kControlKeys, " of a control member");
    member.kind = MemberSpec::Kind::Control;
    member.name = fields.Required("name", kString);
    member.index = fields.Optional("index", kInt32);
    member.container = fields.Optional("container", kString);
    ReadGeometry(fields, member);
    member.caption = fields.Optional("caption", kString);
  }
  member.key_order = OrderOf(node.keys);
  return member;
}

std::optional<float>* GeometryOf(MemberEdit& edit, std::string_view key) {
  if (key == "left") return &edit.left;
  if (key == "top") return &edit.top;
  if (key == "width") return &edit.width;
  if (key == "height") return &edit.height;
  return nullptr;
}

MemberEdit ReadMemberEdit(const Node& node, const Place& place) {
  const Fields fields(node, place, {"name", "index", "left", "top", "width", "height"}, " of set");
  return {.name = fields.Optional("name", kString),
          .index = fields.Optional("index", kInt32),
          .left = fields.Optional("left", kLength),
          .top = fields.Optional("top", kLength),
          .width = fields.Optional("width", kLength),
          .height = fields.Optional("height", kLength)};
}

// Read after set, so that a key both set and dropped is caught.
void ReadDrop(const Node& node, const Place& place, Step& step) {
  const auto& items = Items(node, place);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Place item_place = place.Index(i);
    const std::string key = Read(items[i], item_place, kString);
    const auto* geometry = GeometryOf(step.set, key);
    if (!geometry) item_place.Expected("one of left, top, width, height", items[i]);
    if (*geometry) item_place.Fail(key + " is also in set");
    if (std::find(step.drop.begin(), step.drop.end(), key) != step.drop.end()) {
      item_place.Fail(key + " appears twice");
    }
    step.drop.push_back(key);
  }
}

// A step argument: its key, whether it may be left out, what a message expects of it, and how it
// is read into the step.
struct Arg {
  std::string_view key;
  bool optional;
  std::string_view expected;
  void (*read)(const Node&, const Place&, Step&);
};

const Arg kControlArg{
    "control", true, kString.expected,
    [](const Node& n, const Place& p, Step& s) { s.control = Read(n, p, kString); }};
const Arg kWidthArg{"width", false, kLength.expected,
                    [](const Node& n, const Place& p, Step& s) { s.width = Read(n, p, kLength); }};
const Arg kHeightArg{"height", false, kLength.expected, [](const Node& n, const Place& p, Step& s) {
                       s.height = Read(n, p, kLength);
                     }};
const Arg kPropertyArg{
    "property", false, kString.expected,
    [](const Node& n, const Place& p, Step& s) { s.property = Read(n, p, kString); }};
const Arg kValueArg{"value", false, kBagValueExpected,
                    [](const Node& n, const Place& p, Step& s) { s.value = ReadBagValue(n, p); }};
const Arg kCancelArg{"value", false, kBoolean.expected, [](const Node& n, const Place& p, Step& s) {
                       s.value = ToBoolean(Read(n, p, kBoolean));
                     }};
const Arg kRuleArg{"rule", false, kRuleExpected, [](const Node& n, const Place& p, Step& s) {
                     if (n.kind == Node::Kind::String) {
                       s.rule = n.text;
                     } else if (n.kind == Node::Kind::Integer) {
                       s.rule = Read(n, p, kInt32);
                     } else {
                       p.Expected(kRuleExpected, n);
                     }
                   }};
const Arg kNameArg{"name", false, kString.expected,
                   [](const Node& n, const Place& p, Step& s) { s.name = Read(n, p, kString); }};
const Arg kIndexArg{"index", true, kInt32.expected,
                    [](const Node& n, const Place& p, Step& s) { s.index = Read(n, p, kInt32); }};
const Arg kSetArg{"set", false, "an object",
                  [](const Node& n, const Place& p, Step& s) { s.set = ReadMemberEdit(n, p); }};
const Arg kDropArg{"drop", true, "an array", ReadDrop};
const Arg kMemberArg{"member", false, "an object",
                     [](const Node& n, const Place& p, Step& s) { s.member = ReadMember(n, p); }};
const Arg kAtArg{"at", true, kInt32.expected,
                 [](const Node& n, const Place& p, Step& s) { s.at = Read(n, p, kInt32); }};
const Arg kRemoveMissingArg{
    "removeMissing", false, kBoolean.expected,
    [](const Node& n, const Place& p, Step& s) { s.remove_missing = Read(n, p, kBoolean); }};

const Arg kControlsArg{"controls", false, "an array of member names",
                       [](const Node& n, const Place& p, Step& s) {
                         const auto& items = Items(n, p);
                         for (std::size_t i = 0; i < items.size(); ++i) {
                           s.controls.push_back(Read(items[i], p.Index(i), kString));
                         }
                       }};
const Arg kLineOrNullArg{"line", false, "a string or null",
                         [](const Node& n, const Place& p, Step& s) {
                           if (n.kind != Node::Kind::Null) s.line = Read(n, p, kString);
                         }};
const Arg kLineArg{"line", false, kString.expected,
                   [](const Node& n, const Place& p, Step& s) { s.line = Read(n, p, kString); }};
const Arg kAnswerArg{"answer", false, "\"OK\" or \"Cancel\"",
                     [](const Node& n, const Place& p, Step& s) {
                       if (n.kind != Node::Kind::String || (n.text != "OK" && n.text != "Cancel")) {
                         p.Expected("\"OK\" or \"Cancel\"", n);
                       }
                       s.answer = n.text;
                     }};
const Arg kListArg{"list", false, kString.expected,
                   [](const Node& n, const Place& p, Step& s) { s.list = Read(n, p, kString); }};
const Arg kKeyArg{"key", false, kString.expected,
                  [](const Node& n, const Place& p, Step& s) { s.key = Read(n, p, kString); }};
const Arg kBoxArg{"box", false, kString.expected,
                  [](const Node& n, const Place& p, Step& s) { s.box = Read(n, p, kString); }};
const Arg kTextArg{"text", false, kString.expected,
                   [](const Node& n, const Place& p, Step& s) { s.text = Read(n, p, kString); }};
const Arg kKeyCodeArg{
    "keyCode", false, kInt32.expected,
    [](const Node& n, const Place& p, Step& s) { s.key_code = Read(n, p, kInt32); }};
const Arg kUpgradeResultArg{
    "upgradeResult", true, kBoolean.expected,
    [](const Node& n, const Place& p, Step& s) { s.upgrade_result = Read(n, p, kBoolean); }};
const Arg kOpenFailsArg{
    "openFails", true, kBoolean.expected,
    [](const Node& n, const Place& p, Step& s) { s.open_fails = Read(n, p, kBoolean); }};

struct Op {
  std::string_view name;
  std::vector<const Arg*> args;
};

const std::vector<Op>& Ops() {
  static const std::vector<Op> ops = {
      {"open", {}},
      {"load", {}},
      {"resize", {&kWidthArg, &kHeightArg}},
      {"drag", {&kWidthArg, &kHeightArg}},
      {"minimize", {}},
      {"restore", {}},
      {"maximize", {}},
      {"unload", {}},
      {"terminate", {}},
      {"save", {&kControlArg}},
      {"reopen", {&kControlArg}},
      {"set", {&kControlArg, &kPropertyArg, &kValueArg}},
      {"get", {&kControlArg, &kPropertyArg}},
      {"setRule", {&kControlArg, &kRuleArg, &kPropertyArg, &kValueArg}},
      {"hostCancels", {&kCancelArg}},
      {"editMember", {&kNameArg, &kIndexArg, &kSetArg, &kDropArg}},
      {"addMember", {&kMemberArg, &kAtArg}},
      {"removeMember", {&kNameArg, &kIndexArg}},
      {"syncRules", {&kControlArg, &kRemoveMissingArg}},
      {"page.select", {&kControlsArg}},
      {"page.selectLine", {&kLineOrNullArg}},
      {"page.check", {&kLineArg, &kCancelArg}},
      {"page.checkAll", {&kAnswerArg}},
      {"page.uncheckAll", {&kAnswerArg}},
      {"page.doubleClick", {}},
      {"page.apply", {}},
      {"page.paint", {}},
      {"dialog.pick", {&kListArg, &kKeyArg}},
      {"dialog.tick", {&kBoxArg, &kCancelArg}},
      {"dialog.type", {&kBoxArg, &kTextArg}},
      {"dialog.key", {&kBoxArg, &kKeyCodeArg}},
      {"dialog.setText", {&kBoxArg, &kTextArg}},
      {"dialog.reset", {}},
      {"dialog.ok", {}},
      {"dialog.cancel", {}},
      {"dialog.close", {}},
      {"about", {&kControlArg, &kUpgradeResultArg}},
      {"about.logo", {&kOpenFailsArg}},
      {"about.upgrade", {}},
      {"about.close", {}},
  };
  return ops;
}

std::string OpNames() {
  std::vector<std::string_view> names;
  for (const auto& op : Ops()) names.push_back(op.name);
  return "one of " + Join(names);
}

Step ReadStep(const Node& node, const Place& place) {
  CheckObject(node, place);
  const Node* op_node = FindKey(node, "op");
  if (!op_node) place.Key("op").Fail("missing; expected " + OpNames());
  const auto& ops = Ops();
  const auto op = std::find_if(ops.begin(), ops.end(), [&](const Op& candidate) {
    return op_node->kind == Node::Kind::String && candidate.name == op_node->text;
  });
  if (op == ops.end()) place.Key("op").Expected(OpNames(), *op_node);

  std::vector<std::string_view> keys = {"op"};
  for (const Arg* arg : op->args) keys.push_back(arg->key);
  const Fields fields(node, place, keys, " of a " + std::string(op->name) + " step");
  Step step;
  step.op = op->name;
  for (const Arg* arg : op->args) {
    if (const Node* value = fields.Find(arg->key)) {
      arg->read(*value, fields.At(arg->key), step);
    } else if (!arg->optional) {
      fields.At(arg->key).Fail("missing; expected " + std::string(arg->expected));
    }
  }
  return step;
}

// A step's control must name a Fitwell member the file has, now or by a later addMember.
void CheckControls(const ScenarioFile& scenario, const Place& steps_place) {
  std::vector<std::string_view> names;
  const auto note = [&](const MemberSpec& member) {
    if (member.kind == MemberSpec::Kind::Fitwell) names.push_back(*member.name);
  };
  for (const auto& member : scenario.form_file.members) note(member);
  for (const auto& step : scenario.steps) {
    if (step.member) note(*step.member);
  }
  for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
    const auto& control = scenario.steps[i].control;
    if (!control || std::find(names.begin(), names.end(), *control) != names.end()) continue;
    steps_place.Index(i).Key("control").Fail(
        Quoted(*control) + " names no Fitwell member; " +
        (names.empty() ? std::string("the file has none") : "expected one of " + Join(names)));
  }
}

// A member's container is a control member listed before it, so that a container is made, and
// laid out, before what it holds.
void CheckContainers(const std::vector<MemberSpec>& members, const std::string& file_name) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (!members[i].container) continue;
    const auto held = std::find_if(members.begin(), members.begin() + i, [&](const MemberSpec& m) {
      return m.kind == MemberSpec::Kind::Control && m.name && !m.index &&
             EqualIgnoringCase(*m.name, *members[i].container);
    });
    if (held == members.begin() + i) {
      const Place all(file_name, "members");
      all.Index(i)
          .Key("container")
          .Fail(Quoted(*members[i].container) +
                ": expected the name of a control member listed before it, not in a control array");
    }
  }
}

// Every control and Fitwell member has its own key, the name, or the name, a full stop and the
// index for a member of a control array, compared as the platform compares names. A full stop in
// a name would make a key that a member of an array also has (a.1 and a(1)).
struct MemberKey {
  std::string_view name;
  std::optional<std::int32_t> index;
};

struct MemberKeys {
  static constexpr bool kTagged = true;
  static std::size_t Hash(const MemberKey& key) {
    const std::size_t index = key.index ? static_cast<std::uint32_t>(*key.index) + 1ull : 0;
    return HashIgnoringCase(key.name) ^ (index * 0x9E3779B97F4A7C15ull);
  }
  static bool Equal(const MemberKey& a, const MemberKey& b) {
    return a.index == b.index && EqualIgnoringCase(a.name, b.name);
  }
};

void CheckMemberKeys(const std::vector<MemberSpec>& members, const std::string& file_name) {
  std::vector<std::size_t> keyed;  // the members with a key, by position in the finder
  keyed.reserve(members.size());
  RepeatFinder<MemberKeys> finder;
  const auto key_at = [&](std::size_t i) {
    const MemberSpec& member = members[keyed[i]];
    return MemberKey{*member.name, member.index};
  };
  const Place all(file_name, "members");
  for (std::size_t i = 0; i < members.size(); ++i) {
    const MemberSpec& member = members[i];
    if (member.kind != MemberSpec::Kind::Control && member.kind != MemberSpec::Kind::Fitwell) {
      continue;
    }
    if (!member.name) continue;  // refused by the writer, which names what is missing
    if (member.name->find('.') != std::string::npos) {
      all.Index(i).Key("name").Fail(
          Quoted(*member.name) +
          ": a name cannot hold a full stop, which the key of a control array's member uses "
          "(Option1.2 is Option1(2))");
    }
    keyed.push_back(i);
    if (const auto earlier = finder.Add(keyed.size() - 1, key_at)) {
      all.Index(i).Key("name").Fail(
          Quoted(*member.name) +
          (member.index ? " with index " + std::to_string(*member.index) : std::string()) +
          " is already the key of members[" + std::to_string(keyed[*earlier]) +
          "]; names compare without regard to letter case");
    }
  }
}
// nlohmann's message without its "[json.exception.parse_error.101] " tag and its own place.
std::string ReasonOf(std::string message) {
  if (message.starts_with("[")) {
    const auto end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  if (message.starts_with("parse error")) {
    const auto end = message.find(": ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

std::string LineAndColumn(std::string_view text, std::size_t position) {
  const std::string_view before = text.substr(0, std::min(position, text.size()));
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const auto last_break = before.rfind('\n');
  const std::size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(position - line_start);
}

// Parses the whole text; a fault in the JSON itself comes before any in what it says.
void ParseDocument(std::string_view text, const std::string& file_name, DocumentReader& reader) {
  if (!nlohmann::json::sax_parse(text, &reader)) {
    if (reader.too_deep()) {
      throw InvalidFileError(file_name + ": arrays and objects nest more than " +
                             std::to_string(kMaxDepth) + " levels deep");
    }
    if (reader.too_many()) {
      throw InvalidFileError(file_name + ": " + TooManyValues());
    }
    throw InvalidFileError(file_name + ": " + LineAndColumn(text, reader.error_position()) +
                           ": invalid JSON: " + ReasonOf(reader.error()));
  }
}

// ---------------------------------------------------------------------------------------------
// Writing: printed straight from the form. What the file could not hold is found in the order
// the format lists its parts: the screen, the host form, the members' keys, then each member as
// it is printed; the count of values after them, and a string that is not UTF-8 last.

[[noreturn]] void CannotWrite(const std::string& place, std::string_view reason) {
  throw InvalidFileError(place + ": " + std::string(reason));
}

template <typename PlaceOf>
void CheckFinite(float value, const PlaceOf& place) {
  if (!std::isfinite(value)) CannotWrite(place(), ShortestFloatText(value) + " has no JSON number");
}

bool Had(const KeyOrder& order, std::string_view key) {
  return order.keys && std::find(order.keys->begin(), order.keys->end(), key) != order.keys->end();
}

// One key of an object and what it holds.
struct Field {
  enum class Kind { Integer, Length, Text, Bag, Object, Members };
  std::string_view key;
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  float length = 0;
  const std::string* text = nullptr;
  const BagEntries* bag = nullptr;
  const struct FieldList* object = nullptr;
  const KeyOrder* object_order = nullptr;
  const std::vector<MemberSpec>* members = nullptr;
};

// An object's fields in the usual order; no object of the format has more.
struct FieldList {
  static constexpr std::size_t kMost = 10;
  std::array<Field, kMost> fields;
  std::size_t size = 0;

  void Integer(std::string_view key, std::int64_t value) {
    Put({.key = key, .kind = Field::Kind::Integer, .integer = value});
  }
  void Length(std::string_view key, float value) {
    Put({.key = key, .kind = Field::Kind::Length, .length = value});
  }
  void Text(std::string_view key, const std::string& value) {
    Put({.key = key, .kind = Field::Kind::Text, .text = &value});
  }
  void Put(const Field& field) { fields[size++] = field; }
};

// Whether text can be printed as it is, between quotes: it holds no byte below 0x20, none beyond
// ASCII, no quote and no backslash. Eight bytes are tested at a time.
bool PrintsAsItIs(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  // A byte of word is zero (exact as a test of any byte).
  const auto any_zero = [](std::uint64_t word) { return (word - kOnes) & ~word & kHigh; };
  const char* at = text.data();
  const char* const end = at + text.size();
  for (; end - at >= 8; at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    const std::uint64_t refused = (word & kHigh) | ((word - 0x20 * kOnes) & ~word & kHigh) |
                                  any_zero(word ^ ('"' * kOnes)) | any_zero(word ^ ('\\' * kOnes));
    if (refused != 0) return false;
  }
  for (; at != end; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') return false;
  }
  return true;
}

class Printer {
 public:
  explicit Printer(TextOutput& out) : out_(out) {}

  std::size_t values() const { return values_; }
  const std::optional<std::string>& bad_text() const { return bad_text_; }

  // The fields the file had first, in its order, then the others in the usual order.
  void Object(const KeyOrder& order, const FieldList& list, std::size_t depth) {
    ++values_;
    if (list.size == 0) {
      out_.Append("{}");
      return;
    }
    // A copy: the objects within this one have sequences of their own.
    const auto sequence = SequenceOf(order, list).fields;
    for (std::size_t n = 0; n < list.size; ++n) {
      const Field& field = list.fields[sequence[n]];
      out_.Append(n == 0 ? '{' : ',');
      NewLine(depth + 1);
      Key(field.key);
      Value(field, depth + 1);
    }
    NewLine(depth);
    out_.Append('}');
  }

 private:
  // The order an object's fields are printed in, kept for the next object: members that list the
  // same keys, as nearly all do, share one list of them, and have the same fields.
  struct Sequence {
    const std::vector<std::string>* order = nullptr;
    std::size_t size = 0;
    std::array<const char*, FieldList::kMost> keys{};  // the fields' keys, literals of this file
    std::array<std::uint8_t, FieldList::kMost> fields{};
  };

  const Sequence& SequenceOf(const KeyOrder& order, const FieldList& list) {
    Sequence& last = sequence_;
    bool same = last.order == order.keys.get() && last.size == list.size;
    for (std::size_t i = 0; same && i < list.size; ++i) {
      same = last.keys[i] == list.fields[i].key.data();
    }
    if (same) return last;
    last.order = order.keys.get();
    last.size = list.size;
    std::array<bool, FieldList::kMost> placed{};
    std::size_t count = 0;
    const auto place = [&](std::size_t i) {
      placed[i] = true;
      last.fields[count++] = static_cast<std::uint8_t>(i);
    };
    if (order.keys) {
      for (const std::string& key : *order.keys) {
        for (std::size_t i = 0; i < list.size; ++i) {
          if (!placed[i] && list.fields[i].key == key) {
            place(i);
            break;
          }
        }
      }
    }
    for (std::size_t i = 0; i < list.size; ++i) {
      last.keys[i] = list.fields[i].key.data();
      if (!placed[i]) place(i);
    }
    return last;
  }

  void NewLine(std::size_t depth) {
    char* at = out_.Room(1 + 2 * depth);
    *at = '\n';
    std::memset(at + 1, ' ', 2 * depth);
    out_.Advance(at + 1 + 2 * depth);
  }

  // A key of the format, which needs no escape.
  void Key(std::string_view key) {
    char* at = out_.Room(key.size() + 4);
    *at = '"';
    std::memcpy(at + 1, key.data(), key.size());
    std::memcpy(at + 1 + key.size(), "\": ", 3);
    out_.Advance(at + 4 + key.size());
  }

  void Value(const Field& field, std::size_t depth) {
    switch (field.kind) {
      case Field::Kind::Integer:
        ++values_;
        Integer(field.integer);
        break;
      case Field::Kind::Length:
        ++values_;
        Length(field.length);
        break;
      case Field::Kind::Text:
        ++values_;
        String(*field.text);
        break;
      case Field::Kind::Bag:
        Bag(*field.bag, depth);
        break;
      case Field::Kind::Object:
        Object(*field.object_order, *field.object, depth);
        break;
      case Field::Kind::Members:
        Members(*field.members, depth);
        break;
    }
  }

  void Integer(std::int64_t value) {
    constexpr std::size_t kDigits = 20;  // and a sign
    char* at = out_.Room(kDigits + 1);
    out_.Advance(std::to_chars(at, at + kDigits + 1, value).ptr);
  }

  // A whole length within 64 bits is an integer (9000), any other its shortest decimal.
  void Length(float value) {
    // 2^63: from here on a whole float no longer fits an int64.
    constexpr float kInt64Limit = 9223372036854775808.0f;
    if (std::trunc(value) == value && value >= -kInt64Limit && value < kInt64Limit) {
      Integer(static_cast<std::int64_t>(value));
    } else {
      Float(value, false);
    }
  }

  // The float's shortest text, which reads back as the same float32. A bag's float keeps a
  // fraction or an exponent (100.0), so that it reads back as a float rather than an integer.
  void Float(float value, bool keep_float) {
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    double nearest = 0;
    std::from_chars(text, end, nearest);
    if (static_cast<float>(nearest) != value) {
      // The double nearest the text is not this float's: it prints as a double would.
      out_.Append(JsonText(nlohmann::ordered_json(ShortestDouble(value))));
      return;
    }
    out_.Append(std::string_view(text, static_cast<std::size_t>(end - text)));
    if (keep_float && std::find_if(text, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
      out_.Append(".0");
    }
  }

  // Text that needs no escape is copied; any other is escaped as nlohmann does, which refuses
  // text that is not UTF-8. The first such text is kept for the end, as every other check comes
  // before it.
  void String(std::string_view text) {
    if (PrintsAsItIs(text)) {
      char* at = out_.Room(text.size() + 2);
      *at = '"';
      std::memcpy(at + 1, text.data(), text.size());
      at[text.size() + 1] = '"';
      out_.Advance(at + text.size() + 2);
      return;
    }
    try {
      out_.Append(nlohmann::ordered_json(text).dump());
    } catch (const nlohmann::json::exception& e) {
      if (!bad_text_) bad_text_ = ReasonOf(e.what());
    }
  }

  void Bag(const BagEntries& entries, std::size_t depth) {
    ++values_;
    if (entries.empty()) {
      out_.Append("{}");
      return;
    }
    // A bag read with the reader's check, or written by a control, is not checked again.
    std::optional<RepeatFinder<BagKeys>> names;
    if (!entries.NamesDistinct()) names.emplace().Reserve(entries.size());
    const auto name_at = [&](std::size_t i) { return entries.Key(i); };
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string_view key = entries.Key(i);
      const auto place = [&] { return MemberPlace() + ".properties." + std::string(key); };
      if (names && names->Add(i, name_at)) CannotWrite(place(), "the bag holds this name twice");
      out_.Append(i == 0 ? '{' : ',');
      NewLine(depth + 1);
      String(key);
      out_.Append(": ");
      ++values_;
      const BagEntries::ValueView value = entries.View(i);
      if (const auto* boolean = std::get_if<Boolean>(&value)) {
        out_.Append(*boolean != kFalse ? std::string_view("true") : std::string_view("false"));
      } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        Integer(*integer);
      } else if (const auto* number = std::get_if<float>(&value)) {
        CheckFinite(*number, place);
        Float(*number, true);
      } else {
        String(std::get<std::string_view>(value));
      }
    }
    NewLine(depth);
    out_.Append('}');
  }

  void Members(const std::vector<MemberSpec>& members, std::size_t depth) {
    ++values_;
    if (members.empty()) {
      out_.Append("[]");
      return;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
      member_ = i;
      const FieldList fields = MemberFields(members[i], [&] { return MemberPlace(); });
      out_.Append(i == 0 ? '[' : ',');
      NewLine(depth + 1);
      Object(members[i].key_order, fields, depth + 1);
    }
    NewLine(depth);
    out_.Append(']');
  }

  // The member's fields, checked in the usual order.
  template <typename PlaceOf>
  static FieldList MemberFields(const MemberSpec& member, const PlaceOf& place) {
    using Kind = MemberSpec::Kind;
    FieldList fields;
    const auto put_length = [&](std::string_view key, const std::optional<float>& length) {
      if (!length) return;
      CheckFinite(*length, [&] { return place() + "." + std::string(key); });
      fields.Length(key, *length);
    };
    const auto put_name = [&] {
      if (!member.name) CannotWrite(place() + ".name", "a " + member.type + " member needs a name");
      fields.Text("name", *member.name);
    };
    const auto put_geometry = [&] {
      put_length("left", member.left);
      put_length("top", member.top);
      put_length("width", member.width);
      put_length("height", member.height);
    };
    static const std::string kForm = "Form";
    static const std::string kFitwell = "Fitwell";
    switch (member.kind) {
      case Kind::HostForm:
        fields.Text("type", kForm);
        break;
      case Kind::OtherForm:
        // Without any of its keys it would read back as the host form.
        if (!member.name && !member.width && !member.height) {
          CannotWrite(place(),
                      "another form needs a name, width or height to differ from the host form");
        }
        fields.Text("type", kForm);
        if (member.name) fields.Text("name", *member.name);
        put_length("width", member.width);
        put_length("height", member.height);
        break;
      case Kind::Fitwell:
        fields.Text("type", kFitwell);
        put_name();
        if (member.container) fields.Text("container", *member.container);
        put_geometry();
        if (member.properties) {
          fields.Put({.key = "properties", .kind = Field::Kind::Bag, .bag = &*member.properties});
        }
        break;
      case Kind::Control:
        if (member.type.empty() || member.type == "Form" || member.type == "Fitwell") {
          CannotWrite(place() + ".type",
                      "a control's type must be neither empty, Form nor Fitwell");
        }
        fields.Text("type", member.type);
        put_name();
        if (member.index) fields.Integer("index", *member.index);
        if (member.container) fields.Text("container", *member.container);
        put_geometry();
        if (member.caption) fields.Text("caption", *member.caption);
        break;
    }
    return fields;
  }

  // The member being printed, named only for a fault.
  std::string MemberPlace() const { return "members[" + std::to_string(member_) + "]"; }

  TextOutput& out_;
  std::size_t values_ = 0;
  std::size_t member_ = 0;
  std::optional<std::string> bad_text_;
  Sequence sequence_;
};

// Room for the text, so that it is seldom moved while it grows: about what the usual layout
// takes per member and per bag entry.
std::size_t RoomFor(const FormFile& form) {
  std::size_t room = 512;
  for (const MemberSpec& member : form.members) {
    room += 192;
    if (member.properties) room += 48 * member.properties->size();
  }
  return room;
}

}  // namespace

ScenarioFile ParseScenario(std::string_view text, const std::string& file_name) {
  DocumentReader reader(file_name);
  ParseDocument(text, file_name, reader);
  const Node& root = reader.root();
  static const std::vector<std::string_view> kRootKeys = {"screen",   "form",    "members",
                                                          "userMode", "webHost", "steps"};
  const Fields fields(root, Place(file_name, ""), kRootKeys);
  ScenarioFile scenario;
  FormFile& form_file = scenario.form_file;
  if (const Node* screen = fields.Find("screen")) {
    form_file.screen = ReadScreen(*screen, fields.At("screen"));
  }
  form_file.form = ReadHostForm(fields.Require("form", "an object"), fields.At("form"));
  // The members were read as the text was parsed.
  Items(fields.Require("members", "an array"), fields.At("members"));
  if (reader.member_fault()) throw InvalidFileError(*reader.member_fault());
  form_file.members = std::move(reader.members());
  CheckMemberKeys(form_file.members, file_name);
  CheckContainers(form_file.members, file_name);
  form_file.key_order = OrderOf(root.keys);
  scenario.user_mode = fields.Optional("userMode", kBoolean).value_or(true);
  scenario.web_host = fields.Optional("webHost", kString);
  if (const Node* steps = fields.Find("steps")) {
    const auto& items = Items(*steps, fields.At("steps"));
    for (std::size_t i = 0; i < items.size(); ++i) {
      scenario.steps.push_back(ReadStep(items[i], fields.At("steps").Index(i)));
    }
  }
  CheckControls(scenario, fields.At("steps"));
  return scenario;
}

ScenarioFile ReadScenarioFile(const std::filesystem::path& path) {
  return ParseScenario(ReadRegularFile(path), path.string());
}

void PrintFormFile(const FormFile& form, TextOutput& out) {
  // Values that the file did not give keep their defaults without a key; one made in code has
  // every key.
  const ScreenSpec defaults;
  const ScreenSpec& screen = form.screen;
  const auto has = [](const KeyOrder& order, std::string_view key, bool differs) {
    return !order.keys || Had(order, key) || differs;
  };
  FieldList screen_fields;
  const auto put_screen = [&](std::string_view key, float value, float usual) {
    if (!has(screen.key_order, key, value != usual)) return;
    CheckFinite(value, [&] { return "screen." + std::string(key); });
    screen_fields.Length(key, value);
  };
  put_screen("width", screen.width, defaults.width);
  put_screen("height", screen.height, defaults.height);
  put_screen("twipsPerPixelX", screen.twips_per_pixel_x, defaults.twips_per_pixel_x);
  put_screen("twipsPerPixelY", screen.twips_per_pixel_y, defaults.twips_per_pixel_y);

  FieldList host;
  host.Text("name", form.form.name);
  CheckFinite(form.form.width, [] { return std::string("form.width"); });
  host.Length("width", form.form.width);
  CheckFinite(form.form.height, [] { return std::string("form.height"); });
  host.Length("height", form.form.height);
  if (has(form.form.key_order, "windowState", form.form.window_state != 0)) {
    host.Integer("windowState", form.form.window_state);
  }
  if (form.form.caption) host.Text("caption", *form.form.caption);

  CheckMemberKeys(form.members, "");

  FieldList root;
  if (has(form.key_order, "screen", screen_fields.size != 0)) {
    root.Put({.key = "screen",
              .kind = Field::Kind::Object,
              .object = &screen_fields,
              .object_order = &screen.key_order});
  }
  root.Put({.key = "form",
            .kind = Field::Kind::Object,
            .object = &host,
            .object_order = &form.form.key_order});
  root.Put({.key = "members", .kind = Field::Kind::Members, .members = &form.members});
  Printer printer(out);
  printer.Object(form.key_order, root, 0);
  if (printer.values() > kMaxValues) throw InvalidFileError(TooManyValues());
  if (printer.bad_text()) throw InvalidFileError(*printer.bad_text());
  out.Append('\n');
}

std::string FormFileText(const FormFile& form) {
  StringOutput out(RoomFor(form));
  PrintFormFile(form, out);
  return out.Take();
}

void WriteFormFile(const std::filesystem::path& path, const FormFile& form,
                   const BeforeReplace& before_replace) {
  const auto print = [&](TextOutput& out) {
    try {
      PrintFormFile(form, out);
    } catch (const InvalidFileError& e) {
      throw InvalidFileError(path.string() + ": cannot write: " + e.what());
    }
  };
  WriteFile(path, print, before_replace);
}

}  // namespace fitwell::cli
