#include <cli/formfile/JsonDocument.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace fitwell::cli::formfile {

std::string TooManyValues() {
  return "holds more than " + std::to_string(kMaxValues) + " values, the most that a form of " +
         std::to_string(kLargestFormControls) + " controls with their rules holds";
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

namespace {

using settings::IntegerLiteral;

// Builds the document from nlohmann's SAX events. The members of the top-level members array are
// each read when they end, from one reused node, and each "properties" object goes straight into
// a bag; a fault in either is kept, the first one, and reported after the whole text has parsed,
// as the format checks the document as a whole before what it says.
class DocumentReader {
 public:
  using Json = nlohmann::json;

  explicit DocumentReader(const MemberEnds& member_ends) : member_ends_(member_ends) {}

  bool null() {
    if (skipping_ > 0) return Counted();
    if (InBag()) {
      bag_->Other("null");
      return Counted();
    }
    Add(Node::Kind::Null);
    return Scalar();
  }
  bool boolean(bool value) {
    if (skipping_ > 0) return Counted();
    if (InBag()) {
      bag_->Boolean(value);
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
    if (skipping_ > 0) return Counted();
    if (InBag()) {
      bag_->String(value);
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
      bag_->Key(name);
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
  // The first fault of a member of the top-level array.
  std::optional<std::string>& member_fault() { return member_fault_; }

 private:
  // A value inside a bag's value of the wrong kind (an object or array there) is counted and
  // dropped: the bag has noted the fault, and the document's nodes must not grow meanwhile.
  bool InBag() const { return bag_ && skipping_ == 0 && depth_ == bag_depth_; }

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
    if (skipping_ > 0) return Counted();
    if (InBag()) {
      bag_->Integer(value);
      return Counted();
    }
    Node& node = Add(Node::Kind::Integer);
    node.exact = true;
    node.integer = value;
    node.number = static_cast<double>(value);
    return Scalar();
  }

  bool Literal(const std::string& text, double value) {
    if (skipping_ > 0) return Counted();
    if (InBag()) {
      bag_->Number(text, value);
      return Counted();
    }
    Node& node = Add(IntegerLiteral(text) ? Node::Kind::Integer : Node::Kind::Number);
    node.text = text;
    node.number = value;
    return Scalar();
  }

  bool Open(Node::Kind kind) {
    if (depth_ == kMaxDepth) {
      too_deep_ = true;
      return false;
    }
    ++depth_;
    if (skipping_ > 0 || InBagBelow()) {
      if (skipping_ == 0) bag_->Other(kind == Node::Kind::Object ? "an object" : "an array");
      ++skipping_;
      return Counted();
    }
    const bool is_bag = kind == Node::Kind::Object && !open_.empty() &&
                        open_.back()->kind == Node::Kind::Object &&
                        open_.back() != members_array_ && !open_.back()->keys.empty() &&
                        open_.back()->keys.back() == "properties" && !bag_;
    const bool is_members = kind == Node::Kind::Array && open_.size() == 1 &&
                            open_.back() == &root_ && root_.kind == Node::Kind::Object &&
                            root_.keys.back() == "members" && !members_seen_;
    Node& node = Add(kind);
    if (is_bag) {
      bag_.emplace();
      bag_node_ = &node;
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
  bool InBagBelow() const { return bag_ && depth_ == bag_depth_ + 1; }

  bool Close() {
    --depth_;
    if (skipping_ > 0) {
      --skipping_;
      return true;
    }
    if (bag_ && depth_ + 1 == bag_depth_) {
      bag_node_->bag = std::make_unique<settings::BagRead>(bag_->Take());
      bag_.reset();
      return true;
    }
    const Node* closed = open_.back();
    open_.pop_back();
    // Its node may move as the root grows.
    if (closed == members_array_) members_array_ = nullptr;
    return closed == &member_ ? MemberEnded() : true;
  }

  // A value outside a bag; a member that is a single value ends where it starts.
  bool Scalar() {
    if (!Counted()) return false;
    return !open_.empty() && open_.back() == members_array_ ? MemberEnded() : true;
  }

  bool MemberEnded() {
    if (!member_fault_) {
      try {
        member_ends_(member_, member_count_);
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

  const MemberEnds& member_ends_;
  Node root_;
  std::vector<Node*> open_;  // only the innermost grows, so the pointers to the others stay valid
  std::size_t depth_ = 0;    // every open array and object, skipped ones and bags included
  // The bag being read, and its node, which stays in place until the bag has ended.
  std::optional<settings::BagTextReader> bag_;
  Node* bag_node_ = nullptr;
  std::size_t bag_depth_ = 0;
  std::size_t skipping_ = 0;             // the depth within a bag value of the wrong kind
  const Node* members_array_ = nullptr;  // while it is open
  bool members_seen_ = false;
  Node member_;  // the member being read
  std::size_t member_count_ = 0;
  std::optional<std::string> member_fault_;
  bool too_deep_ = false;
  std::size_t values_ = 0;
  bool too_many_ = false;
  std::size_t error_position_ = 0;
  std::string error_;
};

std::string LineAndColumn(std::string_view text, std::size_t position) {
  const std::string_view before = text.substr(0, std::min(position, text.size()));
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const auto last_break = before.rfind('\n');
  const std::size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(position - line_start);
}

}  // namespace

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

Document ParseDocument(std::string_view text, const std::string& file_name,
                       const MemberEnds& member_ends) {
  DocumentReader reader(member_ends);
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
  return {std::move(reader.root()), std::move(reader.member_fault())};
}

}  // namespace fitwell::cli::formfile
