#include <cli/FormFileIo.h>

#include <cli/JsonNumbers.h>
#include <cli/RegularFile.h>

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include <fitwell/host/TextCase.h>

namespace fitwell::cli {

namespace {

// ---------------------------------------------------------------------------------------------
// The document as written. Numbers keep their literal text: nlohmann reads an integer literal too
// long for 64 bits as a double, and only the text still shows that it was written as an integer.

struct Node {
  enum class Kind { Null, Boolean, Integer, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;               // a string's value, or a number's literal
  double number = 0;              // a number's value as nlohmann read it
  std::vector<Node> items;        // an array's elements, or an object's values
  std::vector<std::string> keys;  // an object's keys, in file order, one per item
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

class DocumentBuilder {
 public:
  using Json = nlohmann::json;

  bool null() {
    Add(Node::Kind::Null);
    return WithinLimit();
  }
  bool boolean(bool value) {
    Add(Node::Kind::Boolean).boolean = value;
    return WithinLimit();
  }
  bool number_integer(Json::number_integer_t value) {
    return AddNumber(Node::Kind::Integer, std::to_string(value), static_cast<double>(value));
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    return AddNumber(Node::Kind::Integer, std::to_string(value), static_cast<double>(value));
  }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    const bool integer_literal = text.find_first_of(".eE") == std::string::npos;
    return AddNumber(integer_literal ? Node::Kind::Integer : Node::Kind::Number, text, value);
  }
  bool string(Json::string_t& value) {
    Add(Node::Kind::String).text = std::move(value);
    return WithinLimit();
  }
  bool binary(Json::binary_t&) { return false; }  // JSON text has none
  bool start_object(std::size_t) { return Open(Node::Kind::Object); }
  bool key(Json::string_t& name) {
    open_.back()->keys.push_back(std::move(name));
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

 private:
  // Only the innermost open container grows, so the pointers to the open ones stay valid.
  Node& Add(Node::Kind kind) {
    Node& node = open_.empty() ? root_ : open_.back()->items.emplace_back();
    node.kind = kind;
    return node;
  }
  bool AddNumber(Node::Kind kind, std::string text, double value) {
    Node& node = Add(kind);
    node.text = std::move(text);
    node.number = value;
    return WithinLimit();
  }
  bool Open(Node::Kind kind) {
    if (open_.size() == kMaxDepth) {
      too_deep_ = true;
      return false;
    }
    open_.push_back(&Add(kind));
    return WithinLimit();
  }
  bool WithinLimit() {
    if (++values_ <= kMaxValues) return true;
    too_many_ = true;
    return false;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Node root_;
  std::vector<Node*> open_;
  bool too_deep_ = false;
  std::size_t values_ = 0;
  bool too_many_ = false;
  std::size_t error_position_ = 0;
  std::string error_;
};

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

Node ParseDocument(std::string_view text, const std::string& file_name) {
  DocumentBuilder builder;
  if (!nlohmann::json::sax_parse(text, &builder)) {
    if (builder.too_deep()) {
      throw InvalidFileError(file_name + ": arrays and objects nest more than " +
                             std::to_string(kMaxDepth) + " levels deep");
    }
    if (builder.too_many()) {
      throw InvalidFileError(file_name + ": " + TooManyValues());
    }
    throw InvalidFileError(file_name + ": " + LineAndColumn(text, builder.error_position()) +
                           ": invalid JSON: " + ReasonOf(builder.error()));
  }
  return std::move(builder.root());
}

// ---------------------------------------------------------------------------------------------
// Checking the document against the format.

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
      return node.text;
    case Node::Kind::String:
      return Quoted(node.text);
    case Node::Kind::Array:
      return "an array";
    case Node::Kind::Object:
      return "an object";
  }
  return {};
}

// A place in the file, as a JSON path (members[3].properties.0001Active); faults are reported
// there.
class Place {
 public:
  Place(const std::string& file_name, std::string path)
      : file_name_(&file_name), path_(std::move(path)) {}

  Place Key(std::string_view key) const {
    return {*file_name_, path_.empty() ? std::string(key) : path_ + "." + std::string(key)};
  }
  Place Index(std::size_t index) const {
    return {*file_name_, path_ + "[" + std::to_string(index) + "]"};
  }

  [[noreturn]] void Fail(std::string_view detail) const {
    throw InvalidFileError((file_name_->empty() ? "" : *file_name_ + ": ") +
                           (path_.empty() ? "" : path_ + ": ") + std::string(detail));
  }
  [[noreturn]] void Expected(std::string_view what, const Node& found) const {
    Fail("expected " + std::string(what) + ", found " + Describe(found));
  }

 private:
  const std::string* file_name_;
  std::string path_;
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
  std::int32_t value = 0;
  const char* end = node.text.data() + node.text.size();
  const auto [ptr, error] = std::from_chars(node.text.data(), end, value);
  if (error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Any number, rounded once from its text to the nearest float32.
std::optional<float> AsFloat(const Node& node) {
  if (node.kind != Node::Kind::Integer && node.kind != Node::Kind::Number) return std::nullopt;
  float value = 0;
  const auto [ptr, error] =
      std::from_chars(node.text.data(), node.text.data() + node.text.size(), value);
  if (error == std::errc()) return value;
  // Too small for float32 is not out of its range: it is a signed zero.
  if (error == std::errc::result_out_of_range && std::fabs(node.number) < 1) {
    return static_cast<float>(node.number);
  }
  return std::nullopt;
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
constexpr ValueType<std::int32_t> kInt32{"an integer within the 32-bit range", AsInt32};
constexpr ValueType<float> kLength{"a number within the float32 range", AsFloat};
constexpr ValueType<float> kTwipsPerPixel{"a number above 0 within the float32 range",
                                          AsPositiveFloat};
constexpr ValueType<std::int32_t> kWindowState{"0, 1 or 2", AsWindowState};

constexpr std::string_view kBagValueExpected = "true, false, a number or a string";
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
  std::set<std::string_view> seen;
  for (const auto& key : node.keys) {
    if (!seen.insert(key).second) place.Key(key).Fail("appears twice");
  }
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

ScreenSpec ReadScreen(const Node& node, const Place& place) {
  const Fields fields(node, place, {"width", "height", "twipsPerPixelX", "twipsPerPixelY"});
  ScreenSpec screen;
  screen.width = fields.Optional("width", kLength).value_or(screen.width);
  screen.height = fields.Optional("height", kLength).value_or(screen.height);
  screen.twips_per_pixel_x =
      fields.Optional("twipsPerPixelX", kTwipsPerPixel).value_or(screen.twips_per_pixel_x);
  screen.twips_per_pixel_y =
      fields.Optional("twipsPerPixelY", kTwipsPerPixel).value_or(screen.twips_per_pixel_y);
  screen.key_order.keys = node.keys;
  return screen;
}

HostFormSpec ReadHostForm(const Node& node, const Place& place) {
  const Fields fields(node, place, {"name", "width", "height", "windowState", "caption"});
  return {.name = fields.Required("name", kString),
          .width = fields.Required("width", kLength),
          .height = fields.Required("height", kLength),
          .window_state = fields.Optional("windowState", kWindowState).value_or(0),
          .caption = fields.Optional("caption", kString),
          .key_order = {node.keys}};
}

std::vector<BagEntry> ReadBag(const Node& node, const Place& place) {
  CheckObject(node, place);
  std::vector<BagEntry> bag;
  for (std::size_t i = 0; i < node.keys.size(); ++i) {
    bag.push_back({node.keys[i], ReadBagValue(node.items[i], place.Key(node.keys[i]))});
  }
  return bag;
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

  if (member.type == "Form") {
    const Fields fields(node, place, {"type", "name", "width", "height"}, " of a Form member");
    member.kind = node.keys.size() == 1 ? MemberSpec::Kind::HostForm : MemberSpec::Kind::OtherForm;
    member.name = fields.Optional("name", kString);
    member.width = fields.Optional("width", kLength);
    member.height = fields.Optional("height", kLength);
  } else if (member.type == "Fitwell") {
    const Fields fields(
        node, place, {"type", "name", "container", "left", "top", "width", "height", "properties"},
        " of a Fitwell member");
    member.kind = MemberSpec::Kind::Fitwell;
    member.name = fields.Required("name", kString);
    member.container = fields.Optional("container", kString);
    ReadGeometry(fields, member);
    if (const Node* bag = fields.Find("properties")) {
      member.properties = ReadBag(*bag, fields.At("properties"));
    }
  } else {
    const Fields fields(
        node, place,
        {"type", "name", "index", "container", "left", "top", "width", "height", "caption"},
        " of a control member");
    member.kind = MemberSpec::Kind::Control;
    member.name = fields.Required("name", kString);
    member.index = fields.Optional("index", kInt32);
    member.container = fields.Optional("container", kString);
    ReadGeometry(fields, member);
    member.caption = fields.Optional("caption", kString);
  }
  member.key_order.keys = node.keys;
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
      Place(file_name, "members")
          .Index(i)
          .Key("container")
          .Fail(Quoted(*members[i].container) +
                ": expected the name of a control member listed before it, not in a control array");
    }
  }
}

// Every control and Fitwell member has its own key, the name, or the name, a full stop and the
// index for a member of a control array, compared as the platform compares names. A full stop in
// a name would make a key that a member of an array also has (a.1 and a(1)).
void CheckMemberKeys(const std::vector<MemberSpec>& members, const std::string& file_name) {
  std::unordered_map<std::string, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual> seen;
  seen.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    const MemberSpec& member = members[i];
    if (member.kind != MemberSpec::Kind::Control && member.kind != MemberSpec::Kind::Fitwell) {
      continue;
    }
    const Place place = Place(file_name, "members").Index(i).Key("name");
    if (!member.name) continue;  // refused by the writer, which names what is missing
    if (member.name->find('.') != std::string::npos) {
      place.Fail(Quoted(*member.name) +
                 ": a name cannot hold a full stop, which the key of a control array's member "
                 "uses (Option1.2 is Option1(2))");
    }
    std::string key = *member.name;
    if (member.index) key += "." + std::to_string(*member.index);
    const auto [found, added] = seen.try_emplace(std::move(key), i);
    if (!added) {
      place.Fail(Quoted(*member.name) +
                 (member.index ? " with index " + std::to_string(*member.index) : std::string()) +
                 " is already the key of members[" + std::to_string(found->second) +
                 "]; names compare without regard to letter case");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Writing.

using Json = nlohmann::ordered_json;

[[noreturn]] void CannotWrite(const std::string& place, std::string_view reason) {
  throw InvalidFileError(place + ": " + std::string(reason));
}

Json FiniteLength(float value, const std::string& place) {
  if (!std::isfinite(value)) CannotWrite(place, ShortestFloatText(value) + " has no JSON number");
  return LengthJson(value);
}

Json BagValueJson(const BagValue& value, const std::string& place) {
  if (const auto* boolean = std::get_if<Boolean>(&value)) return *boolean != kFalse;
  if (const auto* integer = std::get_if<std::int32_t>(&value)) return *integer;
  if (const auto* number = std::get_if<float>(&value)) {
    if (!std::isfinite(*number)) {
      CannotWrite(place, ShortestFloatText(*number) + " has no JSON number");
    }
    return BagFloatJson(*number);
  }
  return std::get<std::string>(value);
}

using JsonFields = std::vector<std::pair<std::string_view, Json>>;

bool Had(const KeyOrder& order, std::string_view key) {
  return order.keys && std::find(order.keys->begin(), order.keys->end(), key) != order.keys->end();
}

// An object of the fields, which are in the usual order: those the file had first, in its order,
// then the others.
Json Ordered(const KeyOrder& order, JsonFields fields) {
  Json object = Json::object();
  if (order.keys) {
    for (const std::string& key : *order.keys) {
      const auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) {
        return !f.first.empty() && f.first == key;
      });
      if (field == fields.end()) continue;
      object[std::string(field->first)] = std::move(field->second);
      field->first = {};
    }
  }
  for (auto& [key, value] : fields) {
    if (!key.empty()) object[std::string(key)] = std::move(value);
  }
  return object;
}

Json BagJson(const std::vector<BagEntry>& entries, const std::string& place) {
  // The object's own insertion searches its keys one by one, which makes a bag of many rules
  // quadratic; names are checked in a hash set and appended in order instead.
  Json bag = Json::object();
  auto& items = static_cast<Json::object_t::Container&>(bag.get_ref<Json::object_t&>());
  items.reserve(entries.size());
  std::unordered_set<std::string_view> names;
  names.reserve(entries.size());
  for (const auto& entry : entries) {
    const std::string entry_place = place + ".properties." + entry.key;
    if (!names.insert(entry.key).second) CannotWrite(entry_place, "the bag holds this name twice");
    items.emplace_back(entry.key, BagValueJson(entry.value, entry_place));
  }
  return bag;
}

Json MemberJson(const MemberSpec& member, const std::string& place) {
  using Kind = MemberSpec::Kind;
  JsonFields fields;
  const auto put_length = [&](std::string_view key, const std::optional<float>& length) {
    if (length) fields.emplace_back(key, FiniteLength(*length, place + "." + std::string(key)));
  };
  const auto put_name = [&] {
    if (!member.name) CannotWrite(place + ".name", "a " + member.type + " member needs a name");
    fields.emplace_back("name", *member.name);
  };
  const auto put_geometry = [&] {
    put_length("left", member.left);
    put_length("top", member.top);
    put_length("width", member.width);
    put_length("height", member.height);
  };

  switch (member.kind) {
    case Kind::HostForm:
      fields.emplace_back("type", "Form");
      break;
    case Kind::OtherForm:
      // Without any of its keys it would read back as the host form.
      if (!member.name && !member.width && !member.height) {
        CannotWrite(place,
                    "another form needs a name, width or height to differ from the host form");
      }
      fields.emplace_back("type", "Form");
      if (member.name) fields.emplace_back("name", *member.name);
      put_length("width", member.width);
      put_length("height", member.height);
      break;
    case Kind::Fitwell:
      fields.emplace_back("type", "Fitwell");
      put_name();
      if (member.container) fields.emplace_back("container", *member.container);
      put_geometry();
      if (member.properties) fields.emplace_back("properties", BagJson(*member.properties, place));
      break;
    case Kind::Control:
      if (member.type.empty() || member.type == "Form" || member.type == "Fitwell") {
        CannotWrite(place + ".type", "a control's type must be neither empty, Form nor Fitwell");
      }
      fields.emplace_back("type", member.type);
      put_name();
      if (member.index) fields.emplace_back("index", *member.index);
      if (member.container) fields.emplace_back("container", *member.container);
      put_geometry();
      if (member.caption) fields.emplace_back("caption", *member.caption);
      break;
  }
  return Ordered(member.key_order, std::move(fields));
}

// The values the reader counts in a document: every value, objects and arrays included.
std::size_t ValueCount(const Json& json) {
  std::size_t count = 1;
  if (json.is_structured()) {
    for (const auto& item : json) count += ValueCount(item);
  }
  return count;
}

}  // namespace

ScenarioFile ParseScenario(std::string_view text, const std::string& file_name) {
  const Node root = ParseDocument(text, file_name);
  const Fields fields(root, Place(file_name, ""),
                      {"screen", "form", "members", "userMode", "webHost", "steps"});
  ScenarioFile scenario;
  FormFile& form_file = scenario.form_file;
  if (const Node* screen = fields.Find("screen")) {
    form_file.screen = ReadScreen(*screen, fields.At("screen"));
  }
  form_file.form = ReadHostForm(fields.Require("form", "an object"), fields.At("form"));
  const auto& members = Items(fields.Require("members", "an array"), fields.At("members"));
  for (std::size_t i = 0; i < members.size(); ++i) {
    form_file.members.push_back(ReadMember(members[i], fields.At("members").Index(i)));
  }
  CheckMemberKeys(form_file.members, file_name);
  CheckContainers(form_file.members, file_name);
  form_file.key_order.keys = root.keys;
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

std::string FormFileText(const FormFile& form) {
  // Values that the file did not give keep their defaults without a key; one made in code has
  // every key.
  const ScreenSpec defaults;
  const ScreenSpec& screen = form.screen;
  const auto has = [](const KeyOrder& order, std::string_view key, bool differs) {
    return !order.keys || Had(order, key) || differs;
  };
  JsonFields screen_fields;
  const auto put_screen = [&](std::string_view key, float value, float usual) {
    if (has(screen.key_order, key, value != usual)) {
      screen_fields.emplace_back(key, FiniteLength(value, "screen." + std::string(key)));
    }
  };
  put_screen("width", screen.width, defaults.width);
  put_screen("height", screen.height, defaults.height);
  put_screen("twipsPerPixelX", screen.twips_per_pixel_x, defaults.twips_per_pixel_x);
  put_screen("twipsPerPixelY", screen.twips_per_pixel_y, defaults.twips_per_pixel_y);

  JsonFields host;
  host.emplace_back("name", form.form.name);
  host.emplace_back("width", FiniteLength(form.form.width, "form.width"));
  host.emplace_back("height", FiniteLength(form.form.height, "form.height"));
  if (has(form.form.key_order, "windowState", form.form.window_state != 0)) {
    host.emplace_back("windowState", form.form.window_state);
  }
  if (form.form.caption) host.emplace_back("caption", *form.form.caption);

  CheckMemberKeys(form.members, "");
  Json members = Json::array();
  for (std::size_t i = 0; i < form.members.size(); ++i) {
    members.push_back(MemberJson(form.members[i], "members[" + std::to_string(i) + "]"));
  }

  JsonFields root;
  if (has(form.key_order, "screen", !screen_fields.empty())) {
    root.emplace_back("screen", Ordered(screen.key_order, std::move(screen_fields)));
  }
  root.emplace_back("form", Ordered(form.form.key_order, std::move(host)));
  root.emplace_back("members", std::move(members));
  const Json document = Ordered(form.key_order, std::move(root));
  if (ValueCount(document) > kMaxValues) throw InvalidFileError(TooManyValues());
  try {
    return JsonText(document, 2) + "\n";
  } catch (const nlohmann::json::exception& e) {
    throw InvalidFileError(ReasonOf(e.what()));  // a string that is not UTF-8
  }
}

void WriteFormFile(const std::filesystem::path& path, const FormFile& form,
                   const BeforeReplace& before_replace) {
  std::string text;
  try {
    text = FormFileText(form);
  } catch (const InvalidFileError& e) {
    throw InvalidFileError(path.string() + ": cannot write: " + e.what());
  }
  WriteTextFile(path, text, before_replace);
}

}  // namespace fitwell::cli
